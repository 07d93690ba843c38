# Fails unless every Windows binary in a build folder imports from no DLL but the allowed ones,
# Windows' own and ours: the C++ run-time (libstdc++, libgcc, winpthread) is linked in, so
# nothing else needs to be shipped beside them. Fails too when one imports a function of the
# run-time list: those are newer than the oldest Windows the program's manifest names, where
# an import of theirs would stop the program loading; it must look them up when it runs.
#   cmake -DOBJDUMP=<the target's objdump> -DDIRECTORY=<build folder> -DALLOWED=<DLL names>
#         -DRUN_TIME=<function names> -P check_imports.cmake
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
  foreach(function IN LISTS RUN_TIME)
    if(table MATCHES "\t *[0-9]+  ${function}\n")
      get_filename_component(name ${binary} NAME)
      list(APPEND strays "${name} imports ${function}, which older Windows lack")
    endif()
  endforeach()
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
  message(FATAL_ERROR "Imports that would stop a binary loading on a Windows it is meant for:\n ${strays}")
endif()
message(STATUS "${count} binaries import only ${allowed}")
