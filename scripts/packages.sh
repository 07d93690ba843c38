# Sourced by the other scripts: installs the Debian packages a step needs when they are missing.

# dpkg-dev's dpkg-buildflags gives every Linux build the flags of a Debian package; it and
# apt-get source bring Bullet's Debian sources, in libbullet-dev's version, which every build
# compiles into its physics library (scripts/cross_deps.sh).
build_packages=(cmake g++ make ninja-build pkg-config dpkg-dev libbullet-dev libx11-dev libxft-dev libfontconfig-dev
  libfreetype-dev libpng-dev libgl1 libglx-mesa0 libgl1-mesa-dri libglu1-mesa fonts-dejavu-core)
# CPack's Debian generator finds the linked libraries' packages with dpkg-shlibdeps and the
# binaries among the installed files with file.
package_packages=(dpkg-dev file)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xdotool wmctrl x11-utils
  imagemagick tesseract-ocr tesseract-ocr-eng locales valgrind gdb lintian desktop-file-utils
  librsvg2-bin man-db devscripts)
# scripts/check-release: diffoscope says where two artefacts differ; hardening-check is devscripts'.
release_check_packages=(diffoscope-minimal devscripts lintian)
# The Windows build: the cross-compiler, and Bullet's Debian sources in the version Linux uses
# (apt-get source unpacks them with dpkg-source); the host's compiler draws the icon, NSIS
# makes the setup program and zip the zip.
windows_build_packages=(cmake g++ ninja-build libbullet-dev dpkg-dev g++-mingw-w64-x86-64-posix nsis zip)
# Its tests: GoogleTest's sources, Wine to run them, and the fonts a Wine prefix gets.
windows_test_packages=(googletest wine wine64 fonts-liberation fonts-wine)
# The browser build: Emscripten with its prebuilt library cache, the acorn its link step runs
# under node (cmake/emscripten.cmake points node at Debian's modules), and Bullet's Debian
# sources as for Windows; the host's compiler and libpng draw the page's icons.
web_build_packages=(cmake ninja-build libbullet-dev dpkg-dev emscripten node-acorn g++ libpng-dev)
# Its tests: GoogleTest's sources, node to run them, and the browsers the test pages open in
# (driven by puppeteer-core from npm: ensure_npm_packages): chromium with its languages beside
# English (without them --lang has no effect, and Intl formats every number in English), and
# Firefox ESR, which runs with a window on a private Xvfb.
web_test_packages=(googletest nodejs chromium chromium-l10n firefox-esr xvfb)
# 64-bit ARM Linux: Debian's aarch64 cross-compiler and the arm64 -dev packages of the X11
# backend and the icon files, installed beside the machine's own (ensure_packages adds the
# architecture); the C++ library's arm64 package, which the .deb's dependencies name; and
# Bullet's Debian sources as for Windows.
arm64_build_packages=(cmake ninja-build libbullet-dev dpkg-dev g++-aarch64-linux-gnu libx11-dev:arm64
  libxft-dev:arm64 libfontconfig-dev:arm64 libfreetype-dev:arm64 libpng-dev:arm64 libstdc++6:arm64)
# Its tests: GoogleTest's sources, qemu-aarch64 to run them, and the arm64 OpenGL and GLU the
# program loads, with Mesa's software renderer.
arm64_test_packages=(googletest qemu-user libgl1:arm64 libglx-mesa0:arm64 libgl1-mesa-dri:arm64 libglu1-mesa:arm64)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=() pkg native architecture
  native=$(dpkg --print-architecture)
  for pkg in "$@"; do
    # A name without an architecture means the machine's own (or none, for architecture-independent
    # packages); installed for another architecture only, it is missing.
    case $pkg in
      *:*) architecture=${pkg##*:} ;;
      *) architecture="($native|all)" ;;
    esac
    dpkg-query -W -f='${Status} ${Architecture}\n' "$pkg" 2>/dev/null |
      grep -q -E "^install ok installed $architecture\$" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "$0: installing packages needs root, and there is no sudo here: run this as root (su -)," \
      "or install sudo and add yourself to the sudo group" >&2
    return 1
  fi
  # Packages of another architecture (name:arch) come once dpkg takes that architecture.
  for architecture in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*://p' | sort -u); do
    [ "$architecture" = "$native" ] || dpkg --print-foreign-architectures | grep -q -x "$architecture" ||
      as_root dpkg --add-architecture "$architecture" || return 1
  done
  if ! as_root apt-get update -qq; then
    echo "$0: apt-get update failed (above): the packages cannot be installed until apt's sources are mended" >&2
    return 1
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Installs the npm packages a folder's package-lock.json pins (npm ci), when they are missing or
# the lock file changed since. No browser is downloaded: the tests use Debian's chromium.
ensure_npm_packages() {
  local dir=$1
  # Debian's nodejs comes without npm, which is a package of its own there; other builds of
  # node bring it.
  command -v npm >/dev/null || ensure_packages npm || return 1
  [ -f "$dir/node_modules/.package-lock.json" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] &&
    return 0
  echo "Installing the npm packages of $dir"
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}
