# What every cross-building toolchain file shares: Debian's cross compiler for a GNU triplet, the
# target's libraries, and qemu's user-mode emulator to run the programs built. A toolchain file
# sets HEARTHLEDGER_CROSS_TRIPLET (e.g. arm-linux-gnueabihf), CMAKE_SYSTEM_PROCESSOR,
# HEARTHLEDGER_MULTIARCH where Debian's folder for the target's libraries is named otherwise
# than the triplet (i386-linux-gnu for i686-linux-gnu), and HEARTHLEDGER_QEMU (the emulator's
# name, e.g. arm; unset where the host runs the programs itself), then includes this file.
#
# The target's libraries (GoogleTest, libvterm, MPFR and the rest) are either Debian's packages
# installed beside the host's by multiarch, under /usr/lib/<triplet>, or, where dpkg cannot do
# that, unpacked into build/sysroot/<architecture> by scripts/make-sysroot; a toolchain file
# names that folder in HEARTHLEDGER_CROSS_SYSROOT.
#
# ctest starts each test program under qemu. A test that starts another program of ours relies
# on the kernel handing the target's executables to the same emulator (scripts/enable-binfmt).
# Where the target's loader and libc are the multiarch ones under /lib, qemu is given no prefix:
# the cross compiler's own libc under /usr/<triplet> mixed with them makes every program abort.
# With a sysroot, the sysroot's loader and libc serve: QEMU_LD_PREFIX names it, and reaches the
# programs a test starts through binfmt_misc too, since qemu hands its environment on.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${HEARTHLEDGER_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${HEARTHLEDGER_CROSS_TRIPLET}-g++)
# find_library and find_package look under lib/<multiarch folder>, not the host's folder.
if(NOT HEARTHLEDGER_MULTIARCH)
  set(HEARTHLEDGER_MULTIARCH ${HEARTHLEDGER_CROSS_TRIPLET})
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${HEARTHLEDGER_MULTIARCH})

set(qemu "")
if(HEARTHLEDGER_QEMU)
  find_program(HEARTHLEDGER_QEMU_${HEARTHLEDGER_QEMU}
    NAMES qemu-${HEARTHLEDGER_QEMU}-static qemu-${HEARTHLEDGER_QEMU} REQUIRED)
  set(qemu ${HEARTHLEDGER_QEMU_${HEARTHLEDGER_QEMU}})
endif()

if(HEARTHLEDGER_CROSS_SYSROOT)
  if(NOT EXISTS ${HEARTHLEDGER_CROSS_SYSROOT}/.packages)
    message(FATAL_ERROR "No libraries at ${HEARTHLEDGER_CROSS_SYSROOT}: "
      "run scripts/install-deps --cross with this architecture")
  endif()
  # The compiler and linker take headers and libraries from the sysroot, its own C and C++
  # runtime from the cross packages; find_package and find_library look inside it.
  set(CMAKE_SYSROOT ${HEARTHLEDGER_CROSS_SYSROOT})
  # The programs the build runs (ar, ranlib, the emulator) are the host's, never the target's
  # copies that the sysroot's packages brought.
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${HEARTHLEDGER_CROSS_SYSROOT})
  set(ENV{PKG_CONFIG_LIBDIR}
    "${HEARTHLEDGER_CROSS_SYSROOT}/usr/lib/${HEARTHLEDGER_MULTIARCH}/pkgconfig:${HEARTHLEDGER_CROSS_SYSROOT}/usr/share/pkgconfig")
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env QEMU_LD_PREFIX=${HEARTHLEDGER_CROSS_SYSROOT} ${qemu})
else()
  # pkg-config reads the target's package descriptions, not the host's.
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${HEARTHLEDGER_MULTIARCH}/pkgconfig:/usr/share/pkgconfig")
  if(qemu)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu})
  endif()
endif()
set(ENV{PKG_CONFIG_PATH} "")
