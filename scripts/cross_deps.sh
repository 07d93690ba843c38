# Sourced by the scripts that build the libraries a build links (linux_deps.sh for the build
# machine's own, windows_deps.sh, web_deps.sh and arm64_deps.sh for other targets): builds them
# with that target's CMake toolchain and installs them into one prefix, <dir>/prefix, for
# CMAKE_PREFIX_PATH or CMAKE_FIND_ROOT_PATH:
# - Bullet, in the version of Debian's libbullet-dev, from Debian's source package:
#   LinearMath, BulletCollision and BulletDynamics, static, double precision, Release;
# - GoogleTest, from Debian's sources in /usr/src/googletest.
# Each is built once per version (and for GoogleTest, per set of options): a stamp in the
# prefix says it is there. Bullet is also kept in a cache outside the tree (deps_cache), keyed by
# everything that goes into it, which any clone on the machine takes it from.
#
#   build_cross_bullet <toolchain> <dir> <jobs> [cmake option...]
#   build_cross_googletest <toolchain> <dir> <jobs> [cmake option...]

build_cross_bullet() {
  # One build at a time in a folder: a second run waits, then finds the first one's stamp.
  mkdir -p "$2" && (flock 9 && bullet_into "$@") 9>"$2/.lock"
}

bullet_into() {
  local toolchain=$1 dir=$2 jobs=$3 version key entry
  shift 3
  version=$(bullet_version) || return 1
  # Options that change the build (arm64's flags) are part of the stamp, as for GoogleTest.
  local stamp=$dir/prefix/.bullet-$version${*:+-$(printf '%s' "$*" | md5sum | cut -c1-8)}
  [ -f "$stamp" ] && return 0
  local compiler="the build machine's compiler"
  [ -z "$toolchain" ] || compiler=$(basename "$toolchain")
  key=$(bullet_cache_key "$toolchain" "$dir" "$version" "$@") || return 1
  entry=$(deps_cache)/bullet-$key
  if deps_cache_on && [ -d "$entry/prefix" ]; then
    echo "Bullet $version for $compiler from the cache: $entry"
    mkdir -p "$dir/prefix" && cp -a "$entry/prefix/." "$dir/prefix/" && touch "$stamp" &&
      report_build cached "Bullet for $(target_name "$toolchain")"
    return
  fi
  echo "Building Bullet $version with $compiler into $dir"
  build_bullet_at "$toolchain" "$dir" "$jobs" "$@" && touch "$stamp" || return 1
  report_build built "Bullet for $(target_name "$toolchain")"
  deps_cache_on || return 0
  admit_bullet "$toolchain" "$dir" "$jobs" "$entry" "$@" && report_build built "Bullet for $(target_name "$toolchain") again"
}

# The target a toolchain file builds for, in the table's words.
target_name() {
  case $(basename "${1:-}") in
    "") echo Linux ;;
    mingw-w64-*) echo Windows ;;
    emscripten.cmake) echo "the browser" ;;
    aarch64-*) echo arm64 ;;
    *) basename "$1" .cmake ;;
  esac
}

# report_build built|cached <what>: a line for scripts/test's closing table, when it asks for one.
report_build() {
  [ -z "${QUENDREL_BUILD_REPORT:-}" ] || printf '%s\t%s\n' "$1" "$2" >>"$QUENDREL_BUILD_REPORT"
}

# The cache of third-party builds, outside every tree, shared by all clones; QUENDREL_CACHE=off
# turns it off.
deps_cache() {
  printf '%s\n' "${XDG_CACHE_HOME:-$HOME/.cache}/quendrel"
}

deps_cache_on() {
  [ "${QUENDREL_CACHE:-on}" != off ]
}

# Everything that goes into a build of Bullet: its version, the options with the build's own
# folder taken out (the files name paths relative to it), this script, the toolchain file and
# the versions of the packages that compile, archive and drive it. Any change is another key.
bullet_cache_key() {
  local toolchain=$1 dir=$2 version=$3
  shift 3
  {
    echo "bullet $version"
    printf '%s\n' "${@//"$dir"/<dir>}"
    cat "${BASH_SOURCE[0]}"
    [ -z "$toolchain" ] || cat "$toolchain"
    dpkg-query -W -f='${binary:Package} ${Version}\n' 'g++*' 'gcc*' 'cpp*' 'binutils*' 'libc6-dev*' 'libstdc++*' \
      'libgcc*' 'mingw-w64*' 'emscripten' 'clang*' 'llvm*' 'lld*' 'libclang*' 'libllvm*' 'cmake' 'ninja-build' \
      'dpkg-dev' 'libbullet-dev' 2>/dev/null | LC_ALL=C sort
  } | sha256sum | cut -c1-24
}

# An entry is admitted only once a second build, at another path, gives the same files byte for
# byte: then a release check that takes it in both of its clones still holds two builds that
# agree. It is made aside and renamed into place, so that no run ever sees half of one.
admit_bullet() {
  local toolchain=$1 dir=$2 jobs=$3 entry=$4 aside second file differs=""
  shift 4
  mkdir -p "$(deps_cache)" && aside=$(mktemp -d "$(deps_cache)/.admitting-XXXXXX") || return 1
  second=$aside/second/build
  echo "Building Bullet again, at $second, before the cache takes it"
  if build_bullet_at "$toolchain" "$second" "$jobs" "${@//"$dir"/"$second"}" >"$aside/log" 2>&1; then
    while read -r file; do
      cmp -s "$second/prefix/$file" "$dir/prefix/$file" || { differs=$file && break; }
    done < <(cd "$second/prefix" && find . -type f)
    if [ -n "$differs" ]; then
      echo "Bullet built at $dir and at $second differs in $differs: the cache does not take it"
    else
      mkdir -p "$aside/entry" && mv "$second/prefix" "$aside/entry/prefix" &&
        mv -T "$aside/entry" "$entry" 2>/dev/null && echo "Cached Bullet in $entry"
    fi
  else
    tail -n 20 "$aside/log"
    echo "Bullet's second build, at $second, failed: the cache does not take it"
  fi
  rm -rf "$aside"
}

# build_bullet_at <toolchain> <dir> <jobs> [cmake option...]: Bullet's sources fetched into <dir>,
# built there and installed into <dir>/prefix.
build_bullet_at() {
  local toolchain=$1 dir=$2 jobs=$3 version
  shift 3
  version=$(bullet_version) || return 1
  local source=$dir/bullet-$version build=$dir/bullet-build
  mkdir -p "$dir/prefix" && fetch_bullet_source "$dir" "$version" || return 1
  # The three libraries need no OpenGL, and Debian's patches wrap CMake's commands, which
  # breaks its OpenGL lookup for another target.
  cmake -S "$source" -B "$build" -G Ninja ${toolchain:+--toolchain "$toolchain"} -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$dir/prefix" -DUSE_DOUBLE_PRECISION=ON -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON "$@" >/dev/null || return 1
  # Debian's patches name double-precision libraries with this suffix.
  local part parts=(LinearMath BulletCollision BulletDynamics)
  cmake --build "$build" -j"$jobs" --target "${parts[@]/%/-float64}" || return 1
  # Bullet's own install wants every library it defines: install the three one by one.
  for part in "${parts[@]}"; do
    cmake -P "$build/src/$part/cmake_install.cmake" >/dev/null || return 1
  done
  install -m 644 "$source"/src/btBulletCollisionCommon.h "$source"/src/btBulletDynamicsCommon.h \
    "$dir/prefix/include/bullet/"
}

# Bullet for a libNewton.so, the Linux builds' (scripts/linux_deps.sh, scripts/arm64_deps.sh):
# compiled as CMakeLists.txt compiles the library for that architecture (position-independent,
# with the hardening of a Debian package, stack clash protection and the processor's
# protection of indirect branches) and, like it, without contraction.
#
#   build_library_bullet <toolchain, empty for the build machine's compiler> <dir> <jobs> <Debian architecture>
build_library_bullet() {
  local toolchain=$1 dir=$2 jobs=$3 architecture=$4 flags="" kind protection
  case $architecture in
    amd64) protection=-fcf-protection ;;
    arm64) protection=-mbranch-protection=standard ;;
    *)
      echo "no protection of indirect branches known for $architecture" >&2
      return 1
      ;;
  esac
  for kind in CPPFLAGS CXXFLAGS; do
    flags+=" $(DEB_HOST_ARCH=$architecture DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath" \
      DEB_CXXFLAGS_MAINT_STRIP=-O2 dpkg-buildflags --get "$kind")" || return 1
  done
  # The debug information names files relative to <dir>, so the library's build ID, which
  # covers it, is the same wherever <dir> lies.
  build_cross_bullet "$toolchain" "$dir" "$jobs" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    "-DCMAKE_CXX_FLAGS=${flags# } -fstack-clash-protection $protection -ffp-contract=off -ffile-prefix-map=$dir/="
}

# The version of Bullet every build links: libbullet-dev's. With the package installed for another
# architecture as well, an unqualified query prints both versions run together: ask for the
# build machine's own.
bullet_version() {
  local version
  version=$(dpkg-query -W -f='${Version}\n' "libbullet-dev:$(dpkg --print-architecture)") || return 1
  if [ -z "$version" ] || [ "$(printf '%s\n' "$version" | wc -l)" -ne 1 ]; then
    echo "no single version of libbullet-dev:$(dpkg --print-architecture) installed: \"$version\"" >&2
    return 1
  fi
  printf '%s\n' "$version"
}

# The deb-src lines for every archive apt installs from, whatever the format of its sources
# (a one-line sources.list, deb822 .sources files): apt lists them itself. An archive on a disc
# or a flat one holds no source package worth asking.
bullet_source_list() {
  local targets
  targets=$(apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages') ||
    return 1
  printf '%s\n' "$targets" | awk '$1 ~ /^(https?|ftp|file):/ && NF == 3 && $3 !~ /^\$/ {print "deb-src", $1, $2, $3}' |
    LC_ALL=C sort -u | grep . || {
    echo "apt lists no archive to fetch Bullet's sources from: add a Debian archive to apt's sources" >&2
    return 1
  }
}

# apt-get source through a source list, index and cache of our own: the system's apt
# sources stay as they are, and no root is needed.
fetch_bullet_source() {
  local dir=$1 version=$2 apt=$1/apt updated=yes
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" || return 1
  bullet_source_list >"$apt/sources.list" || return 1
  # The sandbox user cannot write to our folders; as root, apt would fall back with a warning.
  local options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root)
  # One archive without sources (a third party's) fails the update but not the rest: Bullet's
  # may still be there.
  apt-get -qq "${options[@]}" update || updated=no
  if ! (cd "$dir" && apt-get -qq "${options[@]}" source --download-only "bullet=$version"); then
    echo "Bullet $version's Debian sources could not be fetched from the archives in $apt/sources.list" \
      "$([ $updated = yes ] || echo "(their update failed, above)")" >&2
    return 1
  fi
  rm -rf "$dir/bullet-$version"
  # apt has checked the files against the signed index; dpkg-source need not look for a key.
  dpkg-source --no-check -x "$dir/bullet_${version#*:}.dsc" "$dir/bullet-$version" >/dev/null
}

build_cross_googletest() {
  mkdir -p "$2" && (flock 9 && googletest_into "$@") 9>"$2/.lock"
}

googletest_into() {
  local toolchain=$1 dir=$2 jobs=$3 version
  shift 3
  version=$(dpkg-query -W -f='${Version}' googletest) || return 1
  # Options that change the build (the browser's exception handling) are part of the stamp.
  local stamp=$dir/prefix/.googletest-$version${*:+-$(printf '%s' "$*" | md5sum | cut -c1-8)} build=$dir/googletest-build
  [ -f "$stamp" ] && return 0
  echo "Building GoogleTest $version with $(basename "$toolchain") into $dir"
  mkdir -p "$dir/prefix" &&
    cmake -S /usr/src/googletest -B "$build" -G Ninja --toolchain "$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dir/prefix" "$@" >/dev/null &&
    cmake --build "$build" -j"$jobs" &&
    cmake --install "$build" >/dev/null &&
    touch "$stamp" && report_build built "GoogleTest for $(target_name "$toolchain")"
}
