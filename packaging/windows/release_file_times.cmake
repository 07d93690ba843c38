# Dates every file under a folder at SOURCE_DATE_EPOCH, when it is set: the setup program
# keeps each file's time and gives it to the installed copy, and so would carry the build's.
#   cmake -DDIRECTORY=<folder> -P release_file_times.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES true ${DIRECTORY}/*)
execute_process(COMMAND touch --no-dereference -d @$ENV{SOURCE_DATE_EPOCH} -- ${DIRECTORY} ${files}
                COMMAND_ERROR_IS_FATAL ANY)
