# Sourced by the scripts that build for Windows: cross-builds Bullet and GoogleTest with
# MinGW-w64 into <dir>/prefix, the root the Windows build finds them under (scripts/cross_deps.sh).
#
#   build_windows_deps <dir> <jobs>
#   build_windows_bullet <dir> <jobs>       Bullet alone, for the program without its tests

source "$(dirname "${BASH_SOURCE[0]}")/cross_deps.sh"
windows_toolchain=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../cmake/mingw-w64-x86_64.cmake")

build_windows_deps() {
  local dir
  dir=$(realpath -m "$1")
  build_windows_bullet "$dir" "$2" &&
    build_cross_googletest "$windows_toolchain" "$dir" "$2"
}

build_windows_bullet() {
  build_cross_bullet "$windows_toolchain" "$(realpath -m "$1")" "$2"
}
