# 32-bit x86 Linux: x87 arithmetic with excess precision (FLT_EVAL_METHOD 2)
# and no 128-bit integers; tests under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LOAN_PROJECTION_TRIPLET i686-linux-gnu)
set(LOAN_PROJECTION_QEMU_NAME qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
