# Fails unless the pose replay prints exactly the same built for another platform, run under
# its emulator (Newton.dll under Wine, the module under node, the arm64 libNewton.so under
# qemu-aarch64), as through libNewton.so on x86-64 Linux: the same scenes, the same bits. The
# emulator may be an environment instead: the Linux build's own replay with glibc's FMA
# variants turned off, with a probe that shows the environment reaching glibc.
#   cmake -DLINUX_REPLAY=<Linux pose_replay> -DPLATFORM=<Windows|Emscripten|...> "-DEMULATOR=<wine|node;...>"
#         -DREPLAY=<pose_replay.exe|pose_replay.js|...> [-DPROBE=<program>] -P compare_replays.cmake
function(run_replay variable)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${status}")
  endif()
  # Windows' C run-time writes its line ends as CR LF.
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The probe must print otherwise under the emulator than without it, on a processor where the
# environment has something to turn off.
if(PROBE)
  run_replay(plain ${PROBE})
  run_replay(changed ${EMULATOR} ${PROBE})
  file(READ /proc/cpuinfo cpu)
  if(cpu MATCHES "[ \t]fma[ \n]")
    if(plain STREQUAL changed)
      message(FATAL_ERROR "${EMULATOR} changed nothing glibc computes (${PROBE} printed ${plain} both times): "
                          "the comparison would prove nothing")
    endif()
  else()
    message(STATUS "This processor has no FMA: glibc runs its plain variants either way")
  endif()
endif()

if(NOT EXISTS ${LINUX_REPLAY})
  message(FATAL_ERROR "${LINUX_REPLAY} is missing: build the Linux tree first")
endif()
run_replay(linux ${LINUX_REPLAY})
run_replay(other ${EMULATOR} ${REPLAY})

string(REGEX MATCHALL "[^\n]+" linux_lines "${linux}")
string(REGEX MATCHALL "[^\n]+" other_lines "${other}")
list(LENGTH linux_lines linux_count)
list(LENGTH other_lines other_count)
if(linux_count EQUAL 0)
  message(FATAL_ERROR "the Linux replay printed nothing")
endif()

set(differing 0)
set(first "")
math(EXPR last "${linux_count} - 1")
foreach(i RANGE ${last})
  list(GET linux_lines ${i} linux_line)
  if(i LESS other_count)
    list(GET other_lines ${i} other_line)
  else()
    set(other_line "(nothing)")
  endif()
  if(NOT linux_line STREQUAL other_line)
    math(EXPR differing "${differing} + 1")
    if(first STREQUAL "")
      set(first "line ${i}\n Linux:   ${linux_line}\n ${PLATFORM}: ${other_line}")
    endif()
  endif()
endforeach()

if(NOT linux_count EQUAL other_count OR differing GREATER 0)
  message(FATAL_ERROR "the replays differ: ${linux_count} lines on Linux, ${other_count} on ${PLATFORM}, "
                      "${differing} of them differ; the first:\n${first}")
endif()
message(STATUS "${linux_count} lines of poses, identical")
