# Cross-building for 64-bit little-endian POWER Linux (Debian's ppc64el), its libraries
# installed by multiarch.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(HEARTHLEDGER_CROSS_TRIPLET powerpc64le-linux-gnu)
set(HEARTHLEDGER_QEMU ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/CrossToolchain.cmake)
