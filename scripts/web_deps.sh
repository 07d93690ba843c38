# Sourced by the scripts that build for the browser: builds Bullet and GoogleTest with
# Emscripten into <dir>/prefix, the root the browser build finds them under
# (scripts/cross_deps.sh).
#
#   build_web_deps <dir> <jobs>

source "$(dirname "${BASH_SOURCE[0]}")/cross_deps.sh"
web_toolchain=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../cmake/emscripten.cmake")

build_web_deps() {
  local dir
  dir=$(realpath -m "$1")
  # A page's module has one thread. GoogleTest would find Emscripten's pthread stubs and build
  # itself with threads, while the tests, from its headers, would see none. It catches what a
  # test throws with WebAssembly's exception handling, as every module of ours does.
  build_cross_bullet "$web_toolchain" "$dir" "$2" &&
    build_cross_googletest "$web_toolchain" "$dir" "$2" -Dgtest_disable_pthreads=ON \
      -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DCMAKE_EXE_LINKER_FLAGS=-fwasm-exceptions
}
