# Cross-building for 32-bit ARM Linux with hardware floating point (Debian's armhf), its
# libraries installed by multiarch.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(HEARTHLEDGER_CROSS_TRIPLET arm-linux-gnueabihf)
set(HEARTHLEDGER_QEMU arm)
include(${CMAKE_CURRENT_LIST_DIR}/CrossToolchain.cmake)
