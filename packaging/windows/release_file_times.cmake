# Dates the files given, and every file under the folders given, at SOURCE_DATE_EPOCH, when it
# is set: the setup program keeps the time of each file it packs (the staged files, which it
# gives to the installed copies, and the wizard's picture) and so would carry the build's.
#   cmake "-DPATHS=<file or folder>;..." -P release_file_times.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
set(files ${PATHS})
foreach(path IN LISTS PATHS)
  if(IS_DIRECTORY ${path})
    file(GLOB_RECURSE inside LIST_DIRECTORIES true ${path}/*)
    list(APPEND files ${inside})
  endif()
endforeach()
execute_process(COMMAND touch --no-dereference -d @$ENV{SOURCE_DATE_EPOCH} -- ${files} COMMAND_ERROR_IS_FATAL ANY)
