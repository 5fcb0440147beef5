# 64-bit IBM Z Linux, big-endian; tests under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(LOAN_PROJECTION_TRIPLET s390x-linux-gnu)
set(LOAN_PROJECTION_QEMU_NAME qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
