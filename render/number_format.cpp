#include "render/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

constexpr int kSignificantDigits = 15;
// No float has more than 112 significant decimal digits, so this many make to_chars exact.
constexpr int kExactFractionDigits = 120;

// The decimal digits of a positive finite value, rounded half up to 15, with trailing zeros
// dropped; value = d.ddd * 10^exponent.
struct Decimal {
  std::string digits;
  int exponent;
};

Decimal RoundToSignificantDigits(long double value) {
  // to_chars rounds half to even; from the exact expansion the sixteenth digit decides.
  char text[kExactFractionDigits + 16];
#if defined(__cpp_lib_to_chars)
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, kExactFractionDigits);
  const std::string_view scientific(text, written.ptr - text);  // d.ddd…e±x
#else
  // A C++ library without floating-point to_chars (the browser's): its printf writes the exact
  // expansion too, and a float is exact in a double.
  const int length = std::snprintf(text, sizeof text, "%.*e", kExactFractionDigits, static_cast<double>(value));
  const std::string_view scientific(text, static_cast<size_t>(length));
#endif
  const size_t exponentMark = scientific.find('e');
  Decimal decimal{std::string(1, scientific[0]).append(scientific.substr(2, exponentMark - 2)), 0};
  const size_t exponentStart = exponentMark + (scientific[exponentMark + 1] == '+' ? 2 : 1);
  std::from_chars(scientific.data() + exponentStart, scientific.data() + scientific.size(), decimal.exponent);

  const bool roundUp = decimal.digits[kSignificantDigits] >= '5';
  decimal.digits.resize(kSignificantDigits);
  if (roundUp) {
    // No float lies so close below a power of ten that fifteen nines lead its digits (the
    // floats around each power are in the tests), so the carry stops inside the digits.
    size_t position = kSignificantDigits - 1;
    while (decimal.digits[position] == '9') decimal.digits[position--] = '0';
    ++decimal.digits[position];
  }
  decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
  return decimal;
}

std::string PlainNotation(const Decimal& decimal, char decimalSeparator) {
  if (decimal.exponent < 0) {
    std::string text{'0', decimalSeparator};
    return text.append(-decimal.exponent - 1, '0').append(decimal.digits);
  }
  const size_t integerDigits = size_t(decimal.exponent) + 1;
  if (decimal.digits.size() <= integerDigits)
    return decimal.digits + std::string(integerDigits - decimal.digits.size(), '0');
  return decimal.digits.substr(0, integerDigits) + decimalSeparator + decimal.digits.substr(integerDigits);
}

std::string ScientificNotation(const Decimal& decimal, char decimalSeparator) {
  std::string text(1, decimal.digits[0]);
  if (decimal.digits.size() > 1) text += decimalSeparator + decimal.digits.substr(1);
  return text + "E" + std::to_string(decimal.exponent);
}

}  // namespace

std::string FormatFloatGeneral(float value, char decimalSeparator) {
  // Every float is exact in long double's 64-bit significand; the digits come from there.
  const long double widened = value;
  if (std::isnan(widened)) return "NAN";
  if (std::isinf(widened)) return widened < 0 ? "-INF" : "INF";
  if (widened == 0) return "0";

  const Decimal decimal = RoundToSignificantDigits(std::fabs(widened));
  const bool plain = decimal.exponent >= -4 && decimal.exponent < kSignificantDigits;
  const std::string magnitude =
      plain ? PlainNotation(decimal, decimalSeparator) : ScientificNotation(decimal, decimalSeparator);
  return widened < 0 ? "-" + magnitude : magnitude;
}
