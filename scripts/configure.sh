# Sourced by the other scripts: configures a build directory. A new one uses Ninja; one that
# already exists keeps the generator it was made with, which CMake cannot change. A build for
# the build machine itself links Bullet from build-linux-deps/, made first when it is missing;
# a cross build (--toolchain) names its own.
source "$(dirname "${BASH_SOURCE[0]}")/linux_deps.sh"

configure() {
  local dir=$1
  shift
  local generator=() deps=()
  [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
  if [[ " $* " != *" --toolchain "* ]]; then
    build_linux_deps build-linux-deps "$(nproc)" || return 1
    deps=(-DCMAKE_PREFIX_PATH="$PWD/build-linux-deps/prefix")
  fi
  cmake -S . -B "$dir" "${generator[@]}" "${deps[@]}" "$@"
}
