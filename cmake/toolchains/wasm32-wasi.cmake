# The page's WebAssembly module: clang for wasm32-wasi with Debian's WASI C
# library and libc++ (wasi-libc, libc++-14-dev-wasm32). The module is a
# reactor: the page calls its exported functions; it has no main.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
find_program(LOAN_PROJECTION_WASM_CXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_CXX_COMPILER ${LOAN_PROJECTION_WASM_CXX})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(LOAN_PROJECTION_WASI_INCLUDE /usr/include/wasm32-wasi CACHE PATH "WASI C headers; the C++ headers are below, in c++/v1")
set(LOAN_PROJECTION_WASI_SYSROOT /usr CACHE PATH "The root under which lib/wasm32-wasi holds the WASI libraries")
# No exceptions and no run-time type information: the code uses neither, and
# the library's support for them would be a twentieth of the module.
set(CMAKE_CXX_FLAGS_INIT
    "--sysroot=${LOAN_PROJECTION_WASI_SYSROOT} -nostdlibinc -isystem ${LOAN_PROJECTION_WASI_INCLUDE}/c++/v1 -isystem ${LOAN_PROJECTION_WASI_INCLUDE} -fno-exceptions -fno-rtti")
# Optimised for size: the module is most of the page, and its work per edit
# is far below the time budget either way.
# A cache entry made here comes before the compiler's defaults (-O3). The
# whole module is optimised at link time (-flto, in the link too, since the
# flags reach it; the libraries are archived by llvm-ar, which CMake finds
# beside clang): an eighth smaller than the libraries optimised one by one,
# and the page is held to 150 KB. CMake's own switch for this would choose
# ThinLTO, which saves a third as much here.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG -flto" CACHE STRING "Flags of the release build: optimised for size")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
