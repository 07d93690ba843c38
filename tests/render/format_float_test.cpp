#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "render/number_format.h"

namespace {

struct FormatCase {
  float value;  // every literal below is exactly the float it names
  char separator;
  const char* text;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

const FormatCase kFormatCases[] = {
    {0.0f, '.', "0"},
    {-0.0f, '.', "0"},
    {62.5f, '.', "62.5"},
    {62.5f, ',', "62,5"},
    {66.66666412353515625f, '.', "66.6666641235352"},  // the float nearest 200/3
    {69.9029083251953125f, '.', "69.9029083251953"},
    {59.88024139404296875f, '.', "59.880241394043"},   // the fifteenth digit rounds to 0 and goes
    {1.000030517578125f, '.', "1.00003051757813"},     // an exact half rounds up, not to even
    {1.00019967555999755859375f, '.', "1.00019967556"},  // the carry runs through the nines
    {1.0f, '.', "1"},
    {120.0f, '.', "120"},  // zeros before the separator stay
    {-62.5f, '.', "-62.5"},
    {0.5f, ',', "0,5"},
    {0x1p-15f, '.', "3.0517578125E-5"},
    {0x1p-15f, ',', "3,0517578125E-5"},
    {-0x1p-15f, '.', "-3.0517578125E-5"},
    {1.000000047497451305389404296875e-4f, '.', "0.000100000004749745"},  // least float from 0.0001 on
    {9.999999747378751635551452636718750e-5f, '.', "9.99999974737875E-5"},  // float nearest 0.0001, below
    {999999986991104.0f, '.', "999999986991104"},  // greatest float below 10^15
    {1000000054099968.0f, '.', "1.00000005409997E15"},  // least float above 10^15
    {0x1p52f, '.', "4.5035996273705E15"},  // rounds up to a trailing zero, which goes
    {-0x1p70f, '.', "-1.18059162071741E21"},
    {0x1p-149f, '.', "1.40129846432482E-45"},  // the least subnormal
    {kInfinity, '.', "INF"},
    {-kInfinity, '.', "-INF"},
    {std::numeric_limits<float>::quiet_NaN(), '.', "NAN"},
};

TEST(FormatFloatGeneral, FollowsTheReadoutRules) {
  for (const FormatCase& example : kFormatCases)
    EXPECT_EQ(FormatFloatGeneral(example.value, example.separator), example.text)
        << "value " << std::hexfloat << example.value << ", separator " << example.separator;
}

// Digits, separator and exponent of the text, read back with the C locale's '.' separator.
long double ReadBack(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

int SignificantDigits(const std::string& text) {
  const std::string mantissa = text.substr(0, text.find('E'));
  const size_t first = mantissa.find_first_of("123456789");
  int digits = 0;
  for (size_t i = first; i < mantissa.size(); ++i) digits += mantissa[i] >= '0' && mantissa[i] <= '9';
  return digits;
}

// Near powers of ten the rounding carries furthest and the notation switches.
TEST(FormatFloatGeneral, FloatsAroundEveryPowerOfTenReadBackToFifteenDigits) {
  for (int exponent = -45; exponent <= 38; ++exponent) {
    float value = std::nextafter(std::nextafter(float(std::pow(10.0L, exponent)), 0.0f), 0.0f);
    for (int step = 0; step < 5; ++step, value = std::nextafter(value, kInfinity)) {
      if (value == 0 || std::isinf(value)) continue;
      const std::string text = FormatFloatGeneral(value, '.');
      const long double back = ReadBack(text);
      EXPECT_LE(std::fabs(back - value), 5e-15L * value) << text;
      EXPECT_LE(SignificantDigits(text), 15) << text;
      const bool plain = back >= 1e-4L && back < 1e15L;
      EXPECT_EQ(text.find('E') == std::string::npos, plain) << text;
    }
  }
}

}  // namespace
