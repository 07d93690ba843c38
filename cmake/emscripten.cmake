# Compiles for the browser with Debian's Emscripten (package emscripten), and runs what it builds
# under node: ctest starts every test module through the emulator, as it starts the Windows
# programs under Wine.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_FIND_ROOT_PATH=<deps> ...
#
# Libraries built for the target are looked for only under the find roots: Emscripten's own
# system root and <deps>, the prefix scripts/web_deps.sh installs Bullet and GoogleTest into.
# Emscripten's library cache stays Debian's prebuilt, read-only one: a private cache would take
# about 20 minutes to fill.

# Debian's emcc runs helpers of its own under node (the JavaScript optimiser at link time) that
# need Debian's acorn; a node that is not Debian's does not look for modules where Debian puts
# them. Set for configuring here, and for every link through the launcher.
set(QUENDREL_EMSCRIPTEN_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${QUENDREL_EMSCRIPTEN_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUENDREL_EMSCRIPTEN_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${QUENDREL_EMSCRIPTEN_NODE_PATH})

# Emscripten 3.1.6's loader fetch()es the .wasm file by its path when node has fetch(), as node
# 18 and later have, and fails; without it the loader reads the file.
find_program(QUENDREL_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENDREL_NODE} --no-experimental-fetch)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
