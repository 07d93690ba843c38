#include "newton/rounded_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace newton {

namespace {

// An unevaluated sum hi + lo with |lo| <= half an ulp of hi: about 106 bits. Every step
// below keeps its error near 2^-104 of the value, so rounding hi + lo to one double gives
// the correctly rounded result unless the true value lies within about 2^-45 of an ulp
// from a halfway point; there the slow path below takes over.
struct Wide {
  double hi, lo;
};

Wide QuickTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

Wide TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Dekker's product: exact without a fused multiply-add. |a| and |b| stay far below 2^996.
Wide TwoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ca = kSplitter * a, cb = kSplitter * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Wide operator+(Wide a, Wide b) {
  Wide s = TwoSum(a.hi, b.hi);
  const Wide t = TwoSum(a.lo, b.lo);
  s = QuickTwoSum(s.hi, s.lo + t.hi);
  return QuickTwoSum(s.hi, s.lo + t.lo);
}

Wide operator-(Wide a) { return {-a.hi, -a.lo}; }
Wide operator-(Wide a, Wide b) { return a + -b; }

Wide operator*(Wide a, Wide b) {
  const Wide p = TwoProduct(a.hi, b.hi);
  return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Wide operator*(Wide a, double b) {
  const Wide p = TwoProduct(a.hi, b);
  return QuickTwoSum(p.hi, p.lo + a.lo * b);
}

Wide operator/(Wide a, Wide b) {
  const double q1 = a.hi / b.hi;
  Wide r = a - b * q1;
  const double q2 = r.hi / b.hi;
  r = r - b * q2;
  const double q3 = r.hi / b.hi;
  return QuickTwoSum(q1, q2) + Wide{q3, 0};
}

Wide operator/(Wide a, double b) { return a / Wide{b, 0}; }

// A series' terms are dropped once they fall below this share of its sum.
constexpr double kNegligible = 0x1p-110;

// sin r and cos r for |r| <= pi/4, by their Taylor series.
Wide SinSeries(Wide r) {
  const Wide r2 = r * r;
  Wide term = r, sum = r;
  for (int n = 2; std::fabs(term.hi) > kNegligible * std::fabs(sum.hi); n += 2) {
    term = -(term * r2) / (n * (n + 1.0));
    sum = sum + term;
  }
  return sum;
}

Wide CosSeries(Wide r) {
  const Wide r2 = r * r;
  Wide term{1, 0}, sum{1, 0};
  for (int n = 1; std::fabs(term.hi) > kNegligible; n += 2) {
    term = -(term * r2) / (n * (n + 1.0));
    sum = sum + term;
  }
  return sum;
}

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in four parts; the first three have 33 bits, so k times each is exact for k < 2^20.
constexpr double kHalfPi[4] = {0x1.921fb544p+0, 0x1.0b4611a6p-34, 0x1.3198a2ep-69, 0x1.b839a252049c1p-104};
constexpr double kLargestReduced = 0x1p19;

// x = k pi/2 + r with |r| <= pi/4: r, and k's quadrant.
struct Reduced {
  Wide r;
  int quadrant;
};

Reduced ReduceByHalfPi(double x) {
  if (std::fabs(x) <= kQuarterPi) return {{x, 0}, 0};
  const double k = std::nearbyint(x * kTwoOverPi);
  Wide r{x - k * kHalfPi[0], 0};  // exact: the two are within a factor of two
  r = r - Wide{k * kHalfPi[1], 0};
  r = r - Wide{k * kHalfPi[2], 0};
  r = r - TwoProduct(k, kHalfPi[3]);
  return {r, static_cast<int>(static_cast<long long>(k) & 3)};
}

// ln 2 in three parts; the first two have 42 bits, so k times each is exact for |k| < 2^11.
constexpr double kLn2[3] = {0x1.62e42fefa38p-1, 0x1.ef35793c768p-45, -0x1.9ff0342542fc3p-90};
constexpr double kOneOverLn2 = 0x1.71547652b82fep+0;

Wide TimesLn2(double k) { return Wide{k * kLn2[0], 0} + Wide{k * kLn2[1], 0} + TwoProduct(k, kLn2[2]); }

// ln x for positive, finite x: x = 2^e m with m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh(s) = 2 (s + s^3/3 + s^5/5 + ...) with s = (m - 1)/(m + 1), |s| < 0.172.
Wide Log(double x) {
  int e;
  double m = std::frexp(x, &e);
  if (m < 0x1.6a09e667f3bcdp-1) {
    m *= 2;
    --e;
  }
  const Wide s = Wide{m - 1, 0} / TwoSum(m, 1);  // m - 1 is exact
  const Wide s2 = s * s;
  Wide power = s, sum = s;
  for (int n = 3;; n += 2) {
    power = power * s2;
    const Wide term = power / n;
    if (std::fabs(term.hi) <= kNegligible * std::fabs(sum.hi)) break;
    sum = sum + term;
  }
  return TimesLn2(e) + sum * 2;
}

// e^t for |t| < 709 as 2^k e^r: t = k ln 2 + r with |r| <= ln 2 / 2, and e^r by its Taylor
// series.
struct Scaled {
  Wide value;
  int exponent;
};

Scaled Exp(Wide t) {
  const double k = std::nearbyint(t.hi * kOneOverLn2);
  const Wide r = t - TimesLn2(k);
  Wide term{1, 0}, sum{1, 0};
  for (int n = 1; std::fabs(term.hi) > kNegligible; ++n) {
    term = term * r / n;
    sum = sum + term;
  }
  return {sum, static_cast<int>(k)};
}

// atan(k/8) for k = 1 .. 8.
constexpr Wide kAtanOfEighths[8] = {
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59}, {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56}, {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58}, {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56}, {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55}};
constexpr Wide kHalfPiWide = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr Wide kPiWide = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

// atan t for 0 <= t <= 17/16: atan(k/8) + atan u with u = (t - k/8) / (1 + t k/8), |u| <= 1/16,
// and atan u by its Taylor series.
Wide Atan(Wide t) {
  const double k = std::nearbyint(8 * t.hi);
  const Wide u = k == 0 ? t : (t - Wide{k / 8, 0}) / (Wide{1, 0} + t * (k / 8));
  const Wide u2 = u * u;
  Wide power = u, sum = u;
  for (int n = 3;; n += 2) {
    power = -(power * u2);
    const Wide term = power / n;
    if (std::fabs(term.hi) <= kNegligible * std::fabs(sum.hi)) break;
    sum = sum + term;
  }
  return k == 0 ? sum : kAtanOfEighths[static_cast<int>(k) - 1] + sum;
}

// The angle of the point (x, y), or of (-x, y) when xNegative, for x, y > 0: atan(y/x) up to
// the diagonal, pi/2 - atan(x/y) past it, so that the tangent is at most 1.
Wide Angle(Wide y, Wide x, bool xNegative) {
  const Wide angle = y.hi > x.hi ? kHalfPiWide - Atan(x / y) : Atan(y / x);
  return xNegative ? kPiWide - angle : angle;
}

// sqrt(1 - a^2) for 0 <= a < 1, as (1 - a)(1 + a), which keeps its precision for a near 1.
Wide SqrtOneMinusSquare(double a) {
  const Wide square = TwoSum(1, -a) * TwoSum(1, a);
  const double root = RoundedSqrt(square.hi);
  return QuickTwoSum(root, (square - TwoProduct(root, root)).hi / (2 * root));
}

// Whether hi + lo, rounded to one double, is the double nearest every value within error (a
// share of hi) of it: it is, unless a point halfway between two doubles lies that near.
bool Decided(Wide v, double error) {
  const double magnitude = std::fabs(v.hi);
  if (magnitude == 0) return true;
  // Gaps among the subnormals have no halves: measured where they do, exactly.
  if (magnitude < 0x1p-900) return Decided({v.hi * 0x1p200, v.lo * 0x1p200}, error);
  double halfGap = (std::nextafter(magnitude, INFINITY) - magnitude) / 2;
  int exponent;
  // Below a power of two the doubles lie twice as close.
  if (std::frexp(magnitude, &exponent) == 0.5 && v.lo != 0 && std::signbit(v.lo) != std::signbit(v.hi)) halfGap /= 2;
  return std::fabs(std::fabs(v.lo) - halfGap) > error * magnitude;
}

// The slow path: fixed point, 352 bits after the point and a signed 32-bit integer part, in
// two's complement, least significant limb first. Every operation truncates, and none loses
// more than a few units of the last place, so a value worked out in a few hundred steps is
// within 2^-340 of the truth: near enough to round every argument the fast path leaves.
constexpr int kLimbs = 12;
constexpr int kFractionBits = 32 * (kLimbs - 1);

struct Fixed {
  uint32_t limb[kLimbs];
};

constexpr Fixed kHalfPiFixed = {{0xdf2a3367, 0x1c6809bb, 0xa29410f3, 0x76273644, 0x04177d4c, 0x14cf98e8, 0x52049c11,
                                 0x01b839a2, 0x898cc517, 0x42d18469, 0x921fb544, 0x00000001}};
constexpr Fixed kLn2Fixed = {{0x559552fb, 0x6debac98, 0xe7b87620, 0x8baafa2b, 0x8a0d175b, 0x7298b62d, 0x40f34326,
                              0x03f2f6af, 0xc9e3b398, 0xd1cf79ab, 0xb17217f7, 0x00000000}};

bool IsNegative(const Fixed& a) { return a.limb[kLimbs - 1] >> 31; }

bool IsZero(const Fixed& a) {
  for (const uint32_t limb : a.limb)
    if (limb) return false;
  return true;
}

Fixed operator+(const Fixed& a, const Fixed& b) {
  Fixed s;
  uint64_t carry = 0;
  for (int i = 0; i < kLimbs; ++i) {
    carry += uint64_t{a.limb[i]} + b.limb[i];
    s.limb[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  return s;
}

Fixed operator-(const Fixed& a) {
  Fixed n;
  uint64_t carry = 1;
  for (int i = 0; i < kLimbs; ++i) {
    carry += uint32_t{~a.limb[i]};
    n.limb[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  return n;
}

Fixed operator-(const Fixed& a, const Fixed& b) { return a + -b; }

Fixed Magnitude(const Fixed& a) { return IsNegative(a) ? -a : a; }

Fixed WithSign(const Fixed& magnitude, bool negative) { return negative ? -magnitude : magnitude; }

Fixed operator*(const Fixed& a, const Fixed& b) {
  const Fixed x = Magnitude(a), y = Magnitude(b);
  uint32_t product[2 * kLimbs] = {};
  for (int i = 0; i < kLimbs; ++i) {
    uint64_t carry = 0;
    for (int j = 0; j < kLimbs; ++j) {
      carry += uint64_t{x.limb[i]} * y.limb[j] + product[i + j];
      product[i + j] = static_cast<uint32_t>(carry);
      carry >>= 32;
    }
    product[i + kLimbs] = static_cast<uint32_t>(carry);
  }
  Fixed p;
  for (int i = 0; i < kLimbs; ++i) p.limb[i] = product[i + kLimbs - 1];
  return WithSign(p, IsNegative(a) != IsNegative(b));
}

Fixed operator*(const Fixed& a, uint32_t k) {
  const Fixed x = Magnitude(a);
  Fixed p;
  uint64_t carry = 0;
  for (int i = 0; i < kLimbs; ++i) {
    carry += uint64_t{x.limb[i]} * k;
    p.limb[i] = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  return WithSign(p, IsNegative(a));
}

Fixed operator/(const Fixed& a, uint32_t k) {
  const Fixed x = Magnitude(a);
  Fixed q;
  uint64_t remainder = 0;
  for (int i = kLimbs - 1; i >= 0; --i) {
    remainder = remainder << 32 | x.limb[i];
    q.limb[i] = static_cast<uint32_t>(remainder / k);
    remainder %= k;
  }
  return WithSign(q, IsNegative(a));
}

// Bit i of the magnitude, counted from the last place.
bool Bit(const Fixed& magnitude, int i) { return i >= 0 && i < kLimbs * 32 && magnitude.limb[i / 32] >> (i % 32) & 1; }

// a 2^bits; a negative count shifts right, dropping the bits past the last place.
Fixed ShiftedLeft(const Fixed& a, int bits) {
  const Fixed x = Magnitude(a);
  Fixed s = {};
  for (int i = kLimbs * 32 - 1; i >= std::max(bits, 0); --i)
    if (Bit(x, i - bits)) s.limb[i / 32] |= uint32_t{1} << (i % 32);
  return WithSign(s, IsNegative(a));
}

// x exactly, but for any bits below the last place.
Fixed ToFixed(double x) {
  int exponent;
  const double mantissa = std::frexp(std::fabs(x), &exponent);
  uint64_t bits = static_cast<uint64_t>(std::ldexp(mantissa, 53));
  int place = exponent - 53 + kFractionBits;  // of the mantissa's last bit
  if (place < 0) {
    bits = place > -64 ? bits >> -place : 0;
    place = 0;
  }
  Fixed f = {};
  f.limb[0] = static_cast<uint32_t>(bits);
  f.limb[1] = static_cast<uint32_t>(bits >> 32);
  return WithSign(ShiftedLeft(f, place), x < 0);
}

Fixed FixedOne() { return ToFixed(1); }

// The double nearest a, halfway cases to even.
double Nearest(const Fixed& a) {
  const Fixed x = Magnitude(a);
  int top = kLimbs * 32 - 1;
  while (top >= 0 && !Bit(x, top)) --top;
  if (top < 0) return 0;
  const int last = top - 52 > 0 ? top - 52 : 0;  // the place of the double's last bit
  uint64_t kept = 0;
  for (int i = top; i >= last; --i) kept = kept << 1 | Bit(x, i);
  if (Bit(x, last - 1)) {
    bool beyondHalf = false;
    for (int i = last - 2; i >= 0 && !beyondHalf; --i) beyondHalf = Bit(x, i);
    if (beyondHalf || kept & 1) ++kept;
  }
  const double nearest = std::ldexp(static_cast<double>(kept), last - kFractionBits);
  return IsNegative(a) ? -nearest : nearest;
}

// 1/d for d in [1, 4], by Newton's iteration from the double's, each step doubling the bits.
Fixed Reciprocal(const Fixed& d) {
  const Fixed two = ToFixed(2);
  Fixed r = ToFixed(1 / Nearest(d));
  for (int step = 0; step < 4; ++step) r = r * (two - d * r);
  return r;
}

// The Taylor series of sin r, or of cos r, from their first term.
Fixed Series(const Fixed& r, Fixed term, int n) {
  const Fixed r2 = r * r;
  Fixed sum = term;
  for (; !IsZero(term); n += 2) {
    term = -(term * r2) / static_cast<uint32_t>((n + 1) * (n + 2));
    sum = sum + term;
  }
  return sum;
}

// sin x, or cos x, for |x| <= 2^19 and x = k pi/2 + r.
double SlowSinOrCos(double x, bool cosine) {
  const double k = std::nearbyint(x * kTwoOverPi);
  const Fixed r = ToFixed(x) - WithSign(kHalfPiFixed * static_cast<uint32_t>(std::fabs(k)), k < 0);
  const int quadrant = static_cast<int>((static_cast<long long>(k) + cosine) & 3);
  const Fixed value = quadrant % 2 ? Series(r, FixedOne(), 0) : Series(r, r, 1);
  return Nearest(quadrant >= 2 ? -value : value);
}

// Whether x^y is a double or halfway between two, then its double, halfway cases to even: it
// may only be where x = a 2^e with a odd and a = t^(2^j), y = n / 2^j, and t^n has at most
// 54 bits; with t >= 3 that holds for j <= 5 and 0 < n <= 34 alone.
std::optional<double> ExactPower(double x, double y) {
  int j = 0;
  while (j <= 5 && std::ldexp(y, j) != std::nearbyint(std::ldexp(y, j))) ++j;
  if (j > 5 || !(y > 0 && std::ldexp(y, j) <= 34)) return std::nullopt;
  const int n = static_cast<int>(std::ldexp(y, j));
  int exponent;
  uint64_t a = static_cast<uint64_t>(std::ldexp(std::frexp(x, &exponent), 53));
  exponent -= 53;
  while (a % 2 == 0) {
    a /= 2;
    ++exponent;
  }
  for (int root = 0; root < j; ++root) {
    const uint64_t t = static_cast<uint64_t>(RoundedSqrt(static_cast<double>(a)));
    if (t * t != a) return std::nullopt;
    a = t;
  }
  const long long scale = static_cast<long long>(exponent) * n;
  if (scale % (1LL << j)) return std::nullopt;
  uint64_t power = 1;
  for (int i = 0; i < n; ++i)
    if (__builtin_mul_overflow(power, a, &power) || power > (uint64_t{1} << 54)) return std::nullopt;
  // The conversion rounds to nearest, ties to even; the scaling is exact in the normal range.
  return std::ldexp(static_cast<double>(power), static_cast<int>(scale / (1LL << j)));
}

// x^y = e^(y ln x) for the arguments RoundedPow covers, where |y ln x| < 708.
double SlowPow(double x, double y) {
  int e;
  double m = std::frexp(x, &e);
  if (m < 0x1.6a09e667f3bcdp-1) {
    m *= 2;
    --e;
  }
  const Fixed one = FixedOne();
  const Fixed s = (ToFixed(m) - one) * Reciprocal(ToFixed(m) + one);
  const Fixed s2 = s * s;
  Fixed power = s, sum = s;
  for (int n = 3;; n += 2) {
    power = power * s2;
    const Fixed term = power / static_cast<uint32_t>(n);
    if (IsZero(term)) break;
    sum = sum + term;
  }
  const Fixed logX = WithSign(kLn2Fixed * static_cast<uint32_t>(std::abs(e)), e < 0) + sum * 2;
  // A large y goes in scaled down, and ln x, then small, scaled up, to keep both in range.
  const int shift = std::max(0, std::ilogb(y) - 29);
  const Fixed t = ShiftedLeft(logX, shift) * ToFixed(std::ldexp(y, -shift));
  const double k = std::nearbyint(Nearest(t) * kOneOverLn2);
  const Fixed r = t - WithSign(kLn2Fixed * static_cast<uint32_t>(std::fabs(k)), k < 0);
  Fixed term = one, exp = one;
  for (uint32_t n = 1; !IsZero(term); ++n) {
    term = term * r / n;
    exp = exp + term;
  }
  return std::ldexp(Nearest(exp), static_cast<int>(k));
}

// A positive value as m 2^e with m in [1, 2): a quotient or a root keeps its relative
// precision however small the value is.
struct Floating {
  Fixed mantissa;
  int exponent;
};

Floating ToFloating(double a) {
  const int exponent = std::ilogb(a);
  return {ToFixed(std::ldexp(a, -exponent)), exponent};
}

Floating Normalized(const Fixed& a) {
  int top = kLimbs * 32 - 1;
  while (!Bit(a, top)) --top;
  const int exponent = top - kFractionBits;
  return {ShiftedLeft(a, -exponent), exponent};
}

// By Newton's iteration for 1/sqrt m from the double's, each step doubling the bits.
Floating SquareRoot(Floating a) {
  if (a.exponent % 2) {
    a.mantissa = ShiftedLeft(a.mantissa, 1);
    --a.exponent;
  }
  const Fixed three = ToFixed(3);
  Fixed r = ToFixed(1 / RoundedSqrt(Nearest(a.mantissa)));
  for (int step = 0; step < 4; ++step) r = r * (three - a.mantissa * r * r) / 2;
  Floating root = Normalized(a.mantissa * r);
  root.exponent += a.exponent / 2;
  return root;
}

// sqrt(1 - a^2) for 0 <= a < 1, from 1 - a, exact where a is not tiny.
Floating SlowSqrtOneMinusSquare(double a) {
  const Fixed one = FixedOne(), fixedA = ToFixed(a);
  const Floating below = Normalized(one - fixedA);
  Floating square = Normalized(below.mantissa * (one + fixedA));
  square.exponent += below.exponent;
  return SquareRoot(square);
}

// Angle's result for the same point. t = s 2^e <= 1 is the tangent, and
// atan t = t/(1 + t^2) (1 + sum over n of (2n)!!/(2n+1)!! z^n) with z = t^2/(1 + t^2) <= 1/2,
// each term at most half the one before.
double SlowAngle(const Floating& y, const Floating& x, bool xNegative) {
  const bool steep = y.exponent > x.exponent || (y.exponent == x.exponent && IsNegative(x.mantissa - y.mantissa));
  const Floating& numerator = steep ? x : y;
  const Floating& denominator = steep ? y : x;
  const Fixed s = numerator.mantissa * Reciprocal(denominator.mantissa);
  const int e = numerator.exponent - denominator.exponent;
  const Fixed one = FixedOne();
  const Fixed t = ShiftedLeft(s, e);
  const Fixed r = Reciprocal(one + t * t);
  const Fixed z = t * t * r;
  Fixed term = one, sum = one;
  for (uint32_t n = 1; !IsZero(term); ++n) {
    term = term * z * (2 * n) / (2 * n + 1);
    sum = sum + term;
  }
  const Fixed scaledAtan = s * r * sum;  // atan t / 2^e, to the last place whatever e is
  if (!steep && !xNegative) return std::ldexp(Nearest(scaledAtan), e);
  const Fixed atan = ShiftedLeft(scaledAtan, e);
  const Fixed angle = steep ? kHalfPiFixed - atan : atan;
  return Nearest(xNegative ? kHalfPiFixed * 2 - angle : angle);
}

// atan(y/x) for 0 < y/x < 2^-199, which is y/x less under 2^-398 of it. y and x have 53 bits,
// so y/x is a double, or lies farther than that from every point halfway between two doubles,
// or exactly on one below the least normal: the division's rounding is the true value's, but
// for such a tie, which the true value, a hair below, does not reach.
double TinyAtan(double y, double x) {
  const double q = y / x;
  if (q == 0 || q > 0x1p-1022) return q;  // the least normal itself may be such a tie, rounded up
  // In units of the least subnormal: y/x = n - 1/2 exactly where 2^1075 y = (2n - 1) x.
  const double n = std::ldexp(q, 1074);
  int ey, ex;
  const double my = std::ldexp(std::frexp(y, &ey), 53), mx = std::ldexp(std::frexp(x, &ex), 53);
  const Wide tie = TwoProduct(2 * n - 1, mx);
  if (tie.hi == std::ldexp(my, ey - ex + 1075) && tie.lo == 0) return std::ldexp(n - 1, -1074);
  return q;
}

}  // namespace

#if defined(__SSE2__)
// SSE2's square root, not the x87's, which rounds to 64 bits first.
double RoundedSqrt(double x) { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x))); }
#elif defined(__aarch64__)
// The processor's square root, correctly rounded. Not __builtin_sqrt: GCC leaves a negative
// argument to a call of sqrt, for errno, and the wrapping sends that call back here.
double RoundedSqrt(double x) {
  double root;
  asm("fsqrt %d0, %d1" : "=w"(root) : "w"(x));
  return root;
}
#else
// WebAssembly's f64.sqrt, correctly rounded; never a call to sqrt, which the module's
// wrapping sends here.
double RoundedSqrt(double x) { return __builtin_sqrt(x); }
#endif

namespace {

// The fast path's error, a share of its result, with a wide margin: about 2^-104 from the
// series, and from the reduction by a multiple of pi/2 about 2^-140 of the argument's
// reduced value besides.
double SinOrCosError(double x, Wide r) {
  return std::fabs(x) <= kQuarterPi ? 0x1p-98 : 0x1p-98 + 0x1p-130 / std::fabs(r.hi);
}

Wide FastSin(Reduced reduced) {
  switch (reduced.quadrant) {
    case 0:
      return SinSeries(reduced.r);
    case 1:
      return CosSeries(reduced.r);
    case 2:
      return -SinSeries(reduced.r);
    default:
      return -CosSeries(reduced.r);
  }
}

}  // namespace

std::optional<double> RoundedSin(double x) {
  if (!(std::fabs(x) <= kLargestReduced)) return std::nullopt;
  const Reduced reduced = ReduceByHalfPi(x);
  const Wide sine = FastSin(reduced);
  if (Decided(sine, SinOrCosError(x, reduced.r))) return sine.hi;
  return SlowSinOrCos(x, false);
}

std::optional<double> RoundedCos(double x) {
  if (!(std::fabs(x) <= kLargestReduced)) return std::nullopt;
  // cos x = sin (x + pi/2): one quadrant on.
  Reduced reduced = ReduceByHalfPi(x);
  ++reduced.quadrant;
  reduced.quadrant &= 3;
  const Wide cosine = FastSin(reduced);
  if (Decided(cosine, SinOrCosError(x, reduced.r))) return cosine.hi;
  return SlowSinOrCos(x, true);
}

std::optional<double> RoundedPow(double x, double y) {
  if (!(x > 0 && x < INFINITY && x != 1 && std::fabs(y) < 0x1p960 && y != 0)) return std::nullopt;
  const Wide logX = Log(x);
  // e^t is normal for t in (-708, 709); stay clear of both ends.
  if (!(std::fabs(y * logX.hi) < 708)) return std::nullopt;
  const Wide t = logX * y;
  const Scaled power = Exp(t);
  // An error in t of about 2^-104 of it becomes one of e^t.
  if (Decided(power.value, 0x1p-96 * (1 + std::fabs(t.hi))))
    return std::ldexp(power.value.hi, power.exponent);  // exact in the normal range
  if (const std::optional<double> exact = ExactPower(x, y)) return exact;
  return SlowPow(x, y);
}

}  // namespace newton

namespace newton {

namespace {

// Of the fast path's angle, a share of it: about 2^-104 from the quotient and the series.
constexpr double kAngleError = 0x1p-98;

}  // namespace

double RoundedAtan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ay = std::fabs(y), ax = std::fabs(x);
  const bool xNegative = std::signbit(x);
  double angle;
  if (ay == 0 || (ax == INFINITY && ay < INFINITY)) {
    angle = xNegative ? kPiWide.hi : 0;
  } else if (ax == 0 || ay == INFINITY) {
    angle = ax < INFINITY ? kHalfPiWide.hi : xNegative ? 0x1.2d97c7f3321d2p+1 : 0x1.921fb54442d18p-1;
  } else if (!xNegative && std::ilogb(ay) - std::ilogb(ax) < -200) {
    angle = TinyAtan(ay, ax);
  } else {
    // Both scaled alike into range; a smaller one lost below the subnormals is far below the
    // angle's last place.
    const int scale = -std::max(std::ilogb(ay), std::ilogb(ax));
    const Wide fast = Angle({std::ldexp(ay, scale), 0}, {std::ldexp(ax, scale), 0}, xNegative);
    angle = Decided(fast, kAngleError) ? fast.hi : SlowAngle(ToFloating(ay), ToFloating(ax), xNegative);
  }
  return std::copysign(angle, y);
}

double RoundedAsin(double x) {
  const double a = std::fabs(x);
  if (std::isnan(x)) return x;
  if (a > 1) return NAN;
  // asin x = x + x^3/6 + ..., nearer x than half its ulp.
  if (a < 0x1p-26) return x;
  if (a == 1) return std::copysign(kHalfPiWide.hi, x);
  const Wide fast = Angle({a, 0}, SqrtOneMinusSquare(a), false);
  return std::copysign(
      Decided(fast, kAngleError) ? fast.hi : SlowAngle(ToFloating(a), SlowSqrtOneMinusSquare(a), false), x);
}

double RoundedAcos(double x) {
  const double a = std::fabs(x);
  if (std::isnan(x)) return x;
  if (a > 1) return NAN;
  if (a == 0) return kHalfPiWide.hi;
  if (a == 1) return x > 0 ? 0 : kPiWide.hi;
  const Wide fast = Angle(SqrtOneMinusSquare(a), {a, 0}, x < 0);
  return Decided(fast, kAngleError) ? fast.hi : SlowAngle(SlowSqrtOneMinusSquare(a), ToFloating(a), x < 0);
}

}  // namespace newton
