# Cross-building for 64-bit ARM Linux with Debian's cross compiler. The libraries the build
# links (GoogleTest, libvterm, MPFR) are Debian's arm64 packages installed beside the host's by
# multiarch, so they live under /usr/lib/aarch64-linux-gnu and need no separate root. The
# programs built run on this machine through qemu's user-mode emulator: ctest starts each test
# program with it, and a test that starts another program of ours relies on the kernel
# handing aarch64 executables to the same emulator (scripts/enable-aarch64-binfmt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# find_library and find_package look under /usr/lib/aarch64-linux-gnu, not the host's folder.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config reads the arm64 package descriptions, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

find_program(HEARTHLEDGER_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HEARTHLEDGER_QEMU_AARCH64})
