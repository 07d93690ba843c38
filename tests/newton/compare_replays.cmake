# Fails unless the pose replay prints exactly the same through Newton.dll under Wine as
# through libNewton.so on Linux: the same scene, the same bits.
#   cmake -DLINUX_REPLAY=<Linux pose_replay> -DEMULATOR=<wine> -DWINDOWS_REPLAY=<pose_replay.exe>
#         -P compare_replays.cmake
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
run_replay(windows ${EMULATOR} ${WINDOWS_REPLAY})

string(REGEX MATCHALL "[^\n]+" linux_lines "${linux}")
string(REGEX MATCHALL "[^\n]+" windows_lines "${windows}")
list(LENGTH linux_lines linux_count)
list(LENGTH windows_lines windows_count)
if(linux_count EQUAL 0)
  message(FATAL_ERROR "the Linux replay printed nothing")
endif()

set(differing 0)
set(first "")
math(EXPR last "${linux_count} - 1")
foreach(i RANGE ${last})
  list(GET linux_lines ${i} linux_line)
  if(i LESS windows_count)
    list(GET windows_lines ${i} windows_line)
  else()
    set(windows_line "(nothing)")
  endif()
  if(NOT linux_line STREQUAL windows_line)
    math(EXPR differing "${differing} + 1")
    if(first STREQUAL "")
      set(first "line ${i}\n Linux:   ${linux_line}\n Windows: ${windows_line}")
    endif()
  endif()
endforeach()

if(NOT linux_count EQUAL windows_count OR differing GREATER 0)
  message(FATAL_ERROR "the replays differ: ${linux_count} lines on Linux, ${windows_count} on Windows, "
                      "${differing} of them differ; the first:\n${first}")
endif()
message(STATUS "${linux_count} lines of poses, identical")
