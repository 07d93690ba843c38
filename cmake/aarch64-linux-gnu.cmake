# Cross-compiles for 64-bit ARM Linux with Debian's aarch64 toolchain (g++-aarch64-linux-gnu),
# against the arm64 -dev packages installed beside the build machine's own (dpkg's multiarch),
# and runs what it builds under qemu-aarch64: ctest starts every test binary through the
# emulator, which takes the arm64 loader and libraries from the same packages.
#
#   cmake --toolchain cmake/aarch64-linux-gnu.cmake -DCMAKE_FIND_ROOT_PATH=<deps> ...
#
# Bullet and GoogleTest come from <deps>, the prefix scripts/arm64_deps.sh installs them into;
# everything else from the arm64 packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# pkg-config reads the arm64 packages' .pc files, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The arm64 libraries and headers are installed at the system's own paths, beside the build
# machine's; only CMake packages (GoogleTest's) are taken from the find roots alone.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Its newest processor, whose pointer authentication checks every return address the branch
# protection signs, with the cheap signing an implementation may choose: the architecture's
# own cipher, emulated, made the physics run half again as long.
find_program(QUENDREL_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENDREL_QEMU_AARCH64} -cpu max,pauth-impdef=on)
