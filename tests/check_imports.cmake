# Fails unless every Windows binary in a build folder imports from no DLL but the allowed ones,
# Windows' own and ours: the C++ run-time (libstdc++, libgcc, winpthread) is linked in, so
# nothing else needs to be shipped beside them.
#   cmake -DOBJDUMP=<the target's objdump> -DDIRECTORY=<build folder> -DALLOWED=<DLL names>
#         -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB binaries ${DIRECTORY}/*.exe ${DIRECTORY}/*.dll)
list(LENGTH binaries count)
if(NOT EXISTS ${DIRECTORY}/Newton.dll OR count LESS 2)
  message(FATAL_ERROR "no Newton.dll and programs in ${DIRECTORY}")
endif()
string(TOLOWER "${ALLOWED}" allowed)

set(strays "")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND ${OBJDUMP} -p ${binary} OUTPUT_VARIABLE table RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${binary}")
  endif()
  string(REGEX MATCHALL "\tDLL Name: [^\n]+" imports "${table}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^\tDLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST allowed)
      get_filename_component(name ${binary} NAME)
      list(APPEND strays "${name} imports ${dll}")
    endif()
  endforeach()
endforeach()

if(strays)
  list(JOIN strays "\n " strays)
  message(FATAL_ERROR "DLLs that are neither Windows' own nor ours:\n ${strays}")
endif()
message(STATUS "${count} binaries import only ${allowed}")
