# 64-bit ARM Linux; tests under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LOAN_PROJECTION_TRIPLET aarch64-linux-gnu)
set(LOAN_PROJECTION_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
