// The readout's number format: a float as the run-time library's general format writes it.
#pragma once

#include <string>

// value in the general format: rounded half up to 15 significant digits, trailing zeros
// dropped, the separator only before a remaining fraction; plain notation from 0.0001 up to
// below 10^15, otherwise one digit, the fraction and "E" with the exponent (3.0517578125E-5).
// Zero of either sign reads "0"; infinities read "INF" and "-INF", a NaN "NAN".
std::string FormatFloatGeneral(float value, char decimalSeparator);
