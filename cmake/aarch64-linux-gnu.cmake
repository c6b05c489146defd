# Cross toolchain: 64-bit Arm Linux with Debian's multiarch cross compiler
# (g++-aarch64-linux-gnu) and arm64 -dev packages (dpkg --add-architecture
# arm64). Tests run under qemu-aarch64 via CMAKE_CROSSCOMPILING_EMULATOR.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(NORLAK_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER   ${NORLAK_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${NORLAK_TRIPLET}-g++)
set(CMAKE_ASM_COMPILER ${NORLAK_TRIPLET}-gcc)
set(CMAKE_LIBRARY_ARCHITECTURE ${NORLAK_TRIPLET})

# Libraries/headers/packages come from the multiarch dirs of the host
# (/usr/lib/aarch64-linux-gnu, found through CMAKE_LIBRARY_ARCHITECTURE);
# programs (pkg-config, qemu) are host programs.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config must only see the arm64 .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${NORLAK_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Run target programs (ctest) under user-mode qemu with the host's arm64
# multiarch runtime (libc6:arm64, libstdc++6:arm64, libglib2.0-0:arm64 in
# /usr/lib/aarch64-linux-gnu, loader /lib/ld-linux-aarch64.so.1): "-L /"
# makes qemu use host paths as they are. This deliberately avoids the cross
# toolchain's private glibc (/usr/aarch64-linux-gnu/lib), whose loader is a
# different Debian build than the arm64 libc GLib is loaded with. The build
# tree's libnorlakopt.so.1 is found through the executables' RUNPATH.
# Keep in sync with scripts/sample.sh.
find_program(NORLAK_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(NORLAK_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${NORLAK_QEMU_AARCH64};-L;/")
endif()
