# Sourced by scripts/configure.sh: builds Bullet for the build machine's own Linux builds into
# <dir>/prefix, where they find it (scripts/cross_deps.sh). Debian's shared Bullet calls the C
# library's sine, cosine and power, which are not always correctly rounded: linked into
# libNewton.so instead, with those calls wrapped, Bullet steps the bodies as on every target.
#
#   build_linux_deps <dir> <jobs>

source "$(dirname "${BASH_SOURCE[0]}")/cross_deps.sh"

build_linux_deps() {
  local dir
  dir=$(realpath -m "$1")
  mkdir -p "$dir/prefix" && build_library_bullet "" "$dir" "$2" "$(dpkg --print-architecture)"
}
