// WebAssembly's arithmetic is IEEE double throughout, always rounding to nearest, and its
// exceptions never trap: there is no environment to set, only the flags to clear.
#include "platform/fp_env.h"

#include <cfenv>

void SetFloatingPointEnvironment() { std::feclearexcept(FE_ALL_EXCEPT); }
