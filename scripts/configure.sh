# Sourced by the other scripts: configures a build directory. A new one uses Ninja; one that
# already exists keeps the generator it was made with, which CMake cannot change.
configure() {
  local dir=$1
  shift
  local generator=()
  [ -f "$dir/CMakeCache.txt" ] || generator=(-G Ninja)
  cmake -S . -B "$dir" "${generator[@]}" "$@"
}
