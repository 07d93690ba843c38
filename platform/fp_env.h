// The floating-point environment the whole run relies on.
#pragma once

// Masks every floating-point exception on the x87 unit and in MXCSR, with the x87 unit at
// 64-bit significand precision and both units rounding to nearest: a division by zero
// yields an infinity, never a trap.
void SetFloatingPointEnvironment();
