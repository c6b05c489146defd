# Cross toolchain: 64-bit Arm Linux with Debian's clang 14 (clang-14,
# --target=aarch64-linux-gnu). Everything else is that of
# aarch64-linux-gnu.cmake: clang finds Debian's cross GCC installation
# (g++-aarch64-linux-gnu) and takes its C++ library headers, start files and
# linker (aarch64-linux-gnu-ld) from it, and links the same arm64 multiarch
# libraries; tests run under qemu-aarch64 alike.
include("${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake")

set(CMAKE_C_COMPILER   clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_ASM_COMPILER clang-14)
set(CMAKE_C_COMPILER_TARGET   ${NORLAK_TRIPLET})
set(CMAKE_CXX_COMPILER_TARGET ${NORLAK_TRIPLET})
set(CMAKE_ASM_COMPILER_TARGET ${NORLAK_TRIPLET})
