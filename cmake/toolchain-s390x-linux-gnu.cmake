# Cross-building for 64-bit big-endian IBM Z Linux (Debian's s390x). Its libraries cannot be
# installed beside the host's, so scripts/make-sysroot unpacks them under build/sysroot/s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(HEARTHLEDGER_CROSS_TRIPLET s390x-linux-gnu)
set(HEARTHLEDGER_QEMU s390x)
set(HEARTHLEDGER_CROSS_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/sysroot/s390x)
cmake_path(NORMAL_PATH HEARTHLEDGER_CROSS_SYSROOT)
include(${CMAKE_CURRENT_LIST_DIR}/CrossToolchain.cmake)
