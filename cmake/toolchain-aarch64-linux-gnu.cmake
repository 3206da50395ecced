# Cross-building for 64-bit ARM Linux (Debian's arm64), its libraries installed by multiarch.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(HEARTHLEDGER_CROSS_TRIPLET aarch64-linux-gnu)
set(HEARTHLEDGER_QEMU aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/CrossToolchain.cmake)
