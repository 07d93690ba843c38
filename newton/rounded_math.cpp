#include "newton/rounded_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cmath>

namespace newton {

namespace {

// An unevaluated sum hi + lo with |lo| <= half an ulp of hi: about 106 bits. Every step
// below keeps its error near 2^-104 of the value, so rounding hi + lo to one double gives
// the correctly rounded result unless the true value lies within about 2^-45 of an ulp
// from a halfway point.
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

// e^t for |t| < 709: t = k ln 2 + r with |r| <= ln 2 / 2, and e^r by its Taylor series.
double Exp(Wide t) {
  const double k = std::nearbyint(t.hi * kOneOverLn2);
  const Wide r = t - TimesLn2(k);
  Wide term{1, 0}, sum{1, 0};
  for (int n = 1; std::fabs(term.hi) > kNegligible; ++n) {
    term = term * r / n;
    sum = sum + term;
  }
  // Scaling by a power of two is exact in the normal range.
  return std::ldexp(sum.hi, static_cast<int>(k));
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

std::optional<double> RoundedSin(double x) {
  if (!(std::fabs(x) <= kLargestReduced)) return std::nullopt;
  const Reduced reduced = ReduceByHalfPi(x);
  switch (reduced.quadrant) {
    case 0:
      return SinSeries(reduced.r).hi;
    case 1:
      return CosSeries(reduced.r).hi;
    case 2:
      return -SinSeries(reduced.r).hi;
    default:
      return -CosSeries(reduced.r).hi;
  }
}

std::optional<double> RoundedCos(double x) {
  if (!(std::fabs(x) <= kLargestReduced)) return std::nullopt;
  const Reduced reduced = ReduceByHalfPi(x);
  switch (reduced.quadrant) {
    case 0:
      return CosSeries(reduced.r).hi;
    case 1:
      return -SinSeries(reduced.r).hi;
    case 2:
      return -CosSeries(reduced.r).hi;
    default:
      return SinSeries(reduced.r).hi;
  }
}

std::optional<double> RoundedPow(double x, double y) {
  if (!(x > 0 && x < INFINITY && x != 1 && std::fabs(y) < 0x1p960 && y != 0)) return std::nullopt;
  const Wide logX = Log(x);
  // e^t is normal for t in (-708, 709); stay clear of both ends.
  if (!(std::fabs(y * logX.hi) < 708)) return std::nullopt;
  return Exp(logX * y);
}

}  // namespace newton
