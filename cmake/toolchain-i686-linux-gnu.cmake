# Cross-building for 32-bit x86 Linux (Debian's i386), its libraries installed by multiarch.
# An x86-64 kernel runs i386 programs itself, on the processor's own x87 unit, so the tests run
# without an emulator there and under qemu on any other machine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(HEARTHLEDGER_CROSS_TRIPLET i686-linux-gnu)
set(HEARTHLEDGER_MULTIARCH i386-linux-gnu)
if(NOT CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  set(HEARTHLEDGER_QEMU i386)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/CrossToolchain.cmake)
