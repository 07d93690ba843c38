// Every build of the library is linked with --wrap for these C library functions
// (newton/CMakeLists.txt), so every call the library and Bullet make to them lands here and
// gets the correctly rounded result. glibc's sine and cosine miss it now and then by a hair,
// MinGW-w64's own go through the x87 unit and round twice, and Emscripten's disagree with
// glibc's on a few percent of arguments: off by an ulp now and then, enough for the bodies
// to part ways within seconds.
#include "newton/rounded_math.h"

extern "C" {

double __real_sin(double x);
double __real_cos(double x);
double __real_pow(double x, double y);

double __wrap_sqrt(double x) { return newton::RoundedSqrt(x); }

double __wrap_sin(double x) {
  if (const std::optional<double> y = newton::RoundedSin(x)) return *y;
  return __real_sin(x);
}

double __wrap_cos(double x) {
  if (const std::optional<double> y = newton::RoundedCos(x)) return *y;
  return __real_cos(x);
}

// The compiler merges sin and cos of one angle into sincos.
void __wrap_sincos(double x, double* sine, double* cosine) {
  *sine = __wrap_sin(x);
  *cosine = __wrap_cos(x);
}

// Bullet raises the same two shares of velocity kept, linear and angular, to the same
// substep length for every body, and a correctly rounded power costs a hundred multiplications
// or so: the last two results are kept.
double __wrap_pow(double x, double y) {
  struct Power {
    double x, y, z;
  };
  thread_local Power last[2] = {{1, 0, 1}, {1, 0, 1}};  // 1^0 = 1
  for (const Power& p : last)
    if (p.x == x && p.y == y) return p.z;
  const std::optional<double> z = newton::RoundedPow(x, y);
  if (!z) return __real_pow(x, y);
  last[1] = last[0];
  last[0] = {x, y, *z};
  return *z;
}

// Bullet's angles: the box-box contact's clipping, a kinematic body's turn, the constraints'.
double __wrap_atan2(double y, double x) { return newton::RoundedAtan2(y, x); }
double __wrap_asin(double x) { return newton::RoundedAsin(x); }
double __wrap_acos(double x) { return newton::RoundedAcos(x); }

}  // extern "C"
