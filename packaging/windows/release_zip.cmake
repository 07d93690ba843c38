# The zip: one folder, <name>, holding the files the setup program's build staged. Each entry
# keeps its file's time and mode and nothing of the machine that made it (no owner, no time
# zone, no order the file system happened to list): the same files give the same zip.
#   cmake -DSTAGED=<folder> -DNAME=<the zip's folder> -DZIP=<absolute path of the zip> -P release_zip.cmake
cmake_minimum_required(VERSION 3.25)
set(root ${ZIP}.files)
file(REMOVE_RECURSE ${root} ${ZIP})
# Copying keeps each file's time.
file(COPY ${STAGED}/ DESTINATION ${root}/${NAME})
file(GLOB_RECURSE files RELATIVE ${root} ${root}/*)
list(SORT files)
# -X leaves out the owner and the extra times; zip writes the times it keeps as local times.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 zip -X -D -9 -q ${ZIP} ${files}
                WORKING_DIRECTORY ${root} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${root})
