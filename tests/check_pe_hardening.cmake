# Fails unless every Windows binary in a build folder carries the protections Windows and the
# compiler give it: a relocatable image anywhere in the 64-bit address space (DYNAMIC_BASE,
# HIGH_ENTROPY_VA), no code run from data pages (NX_COMPAT), and the stack protector's
# canary, whose check then is in the binary itself. Read from unstripped binaries.
#   cmake -DOBJDUMP=<the target's objdump> -DDIRECTORY=<build folder> -P check_pe_hardening.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB binaries ${DIRECTORY}/*.exe ${DIRECTORY}/*.dll)
if(NOT EXISTS ${DIRECTORY}/Newton.dll OR NOT EXISTS ${DIRECTORY}/quendrel.exe)
  message(FATAL_ERROR "no quendrel.exe and Newton.dll in ${DIRECTORY}")
endif()
set(flags DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT)

set(lacking "")
foreach(binary IN LISTS binaries)
  get_filename_component(name ${binary} NAME)
  execute_process(COMMAND ${OBJDUMP} -p -t ${binary} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} failed on ${binary}")
  endif()
  # The flags are listed one a line under the DllCharacteristics value.
  if(NOT headers MATCHES "\nDllCharacteristics[ \t]+[0-9a-fA-F]+\n((\t+[A-Z_]+\n)*)")
    message(FATAL_ERROR "${name}: no DllCharacteristics in the output of ${OBJDUMP} -p")
  endif()
  string(REGEX MATCHALL "[A-Z_]+" present "${CMAKE_MATCH_1}")
  foreach(flag IN LISTS flags)
    if(NOT flag IN_LIST present)
      list(APPEND lacking "${name} lacks ${flag}")
    endif()
  endforeach()
  if(NOT headers MATCHES "[ \t]__stack_chk_fail\n")
    list(APPEND lacking "${name} has no stack protector")
  endif()
endforeach()

if(lacking)
  list(JOIN lacking "\n " lacking)
  message(FATAL_ERROR "binaries without the protections:\n ${lacking}")
endif()
list(LENGTH binaries count)
message(STATUS "${count} binaries have ${flags} and the stack protector")
