# Fails when the library calls a C library math function that is neither sent to our correctly
# rounded ones (sin, cos and pow appear only as the fallbacks past what those cover; sqrt,
# sincos, atan2, asin and acos not at all) nor exact by its definition. A new call, of Bullet's
# or ours, has to be judged and named here first.
#   cmake -DLIBRARY=<libNewton.so> -DNM=<the target's nm> -P check_math_calls.cmake
cmake_policy(SET CMP0057 NEW)
set(wrapped sin cos pow)
set(exact fabs floor ceil trunc round lround rint lrint nearbyint copysign modf fmod remainder frexp ldexp scalbn ilogb
    logb nextafter fmin fmax fdim)
set(math_functions acos asin atan atan2 cos sin tan sincos acosh asinh atanh cosh sinh tanh exp exp2 expm1 log log10
    log1p log2 pow sqrt cbrt hypot erf erfc tgamma lgamma fma ${exact})

execute_process(COMMAND ${NM} -D --undefined-only ${LIBRARY} OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL "U [A-Za-z0-9_]+" undefined "${table}")
set(unjudged "")
set(calls "")
foreach(entry IN LISTS undefined)
  string(SUBSTRING "${entry}" 2 -1 name)
  # Each function's float and long double variants count as the function.
  string(REGEX REPLACE "^(.+[^f])[fl]$" "\\1" base "${name}")
  if(NOT base IN_LIST math_functions AND NOT name IN_LIST math_functions)
    continue()
  endif()
  list(APPEND calls ${name})
  if(NOT name IN_LIST wrapped AND NOT name IN_LIST exact)
    list(APPEND unjudged ${name})
  endif()
endforeach()
if(unjudged)
  message(FATAL_ERROR "${LIBRARY} calls the C library's ${unjudged}: wrap them, or judge them in ${CMAKE_CURRENT_LIST_FILE}")
endif()
message(STATUS "Math functions called: ${calls}")
