# Sourced by the scripts that build for 64-bit ARM Linux: cross-builds Bullet and GoogleTest with
# Debian's aarch64 toolchain into <dir>/prefix, the root the arm64 build finds them under
# (scripts/cross_deps.sh).
#
#   build_arm64_deps <dir> <jobs>
#   build_arm64_bullet <dir> <jobs>       Bullet alone, for the program without its tests

source "$(dirname "${BASH_SOURCE[0]}")/cross_deps.sh"
arm64_toolchain=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../cmake/aarch64-linux-gnu.cmake")

build_arm64_deps() {
  build_arm64_bullet "$1" "$2" &&
    build_cross_googletest "$arm64_toolchain" "$(realpath -m "$1")" "$2"
}

# Bullet goes into libNewton.so: compiled as the library is (scripts/cross_deps.sh).
build_arm64_bullet() {
  build_library_bullet "$arm64_toolchain" "$(realpath -m "$1")" "$2" arm64
}
