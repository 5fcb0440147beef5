# 32-bit ARM Linux (hard float, no 128-bit integers); tests under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(LOAN_PROJECTION_TRIPLET arm-linux-gnueabihf)
set(LOAN_PROJECTION_QEMU_NAME qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
