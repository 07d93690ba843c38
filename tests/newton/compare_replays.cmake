# Fails unless the pose replay prints exactly the same built for another platform, run under
# its emulator (Newton.dll under Wine, the module under node), as through libNewton.so on
# Linux: the same scene, the same bits.
#   cmake -DLINUX_REPLAY=<Linux pose_replay> -DPLATFORM=<Windows|Emscripten> "-DEMULATOR=<wine|node;...>"
#         -DREPLAY=<pose_replay.exe|pose_replay.js> -P compare_replays.cmake
function(run_replay variable)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${status}")
  endif()
  # Windows' C run-time writes its line ends as CR LF.
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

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
