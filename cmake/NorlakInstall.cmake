# Installation, the CMake package, the pkg-config file and the Debian
# packages (cpack -G DEB).
#
# Two components, one per Debian package:
#   runtime  libnorlakopt.so.<version> and its SONAME link   -> libnorlakopt1
#   dev      headers, the .so link, CMake package, norlak.pc -> libnorlakopt-dev
# Nothing else of the build (tests, benchmarks, tools, fuzzer, sample
# program) is installed.
include(CMakePackageConfigHelpers)

set(NORLAK_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/Norlak")

install(TARGETS norlakopt EXPORT NorlakTargets
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
          COMPONENT runtime
          NAMELINK_COMPONENT dev)

# The headers a caller includes: norlakExt.h expands norlakFunctions.def.
install(FILES
    "${PROJECT_SOURCE_DIR}/inc/norlak/norlak.h"
    "${PROJECT_SOURCE_DIR}/inc/norlak/norlakExt.h"
    "${PROJECT_SOURCE_DIR}/inc/norlak/norlak_.h"
    "${PROJECT_SOURCE_DIR}/inc/norlak/norlakFunctions.def"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/norlak"
  COMPONENT dev)

install(EXPORT NorlakTargets
  NAMESPACE Norlak::
  DESTINATION "${NORLAK_CMAKE_DIR}"
  COMPONENT dev)

configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/NorlakConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/NorlakConfig.cmake"
  INSTALL_DESTINATION "${NORLAK_CMAKE_DIR}")
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/NorlakConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}"
  COMPATIBILITY SameMajorVersion)
install(FILES
    "${PROJECT_BINARY_DIR}/NorlakConfig.cmake"
    "${PROJECT_BINARY_DIR}/NorlakConfigVersion.cmake"
  DESTINATION "${NORLAK_CMAKE_DIR}"
  COMPONENT dev)

# norlak.pc finds the prefix from its own place, so a tree installed with
# --prefix anywhere (or unpacked from a package) needs no rewrite.
file(RELATIVE_PATH _norlak_pc_to_prefix
     "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
string(REGEX REPLACE "/$" "" _norlak_pc_to_prefix "${_norlak_pc_to_prefix}")
set(NORLAK_PC_PREFIX "\${pcfiledir}/${_norlak_pc_to_prefix}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/norlak.pc.in"
               "${PROJECT_BINARY_DIR}/norlak.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/norlak.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
  COMPONENT dev)

# ---- Debian packages ---------------------------------------------------------
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME libnorlakopt)
set(CPACK_PACKAGE_VENDOR "Norlak")
set(CPACK_PACKAGE_CONTACT "Norlak developers <norlak@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Image-processing and computer-vision library (C and NEON kernels)")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libnorlakopt1)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "Image-processing and computer-vision library: shared library\n libnorlakopt.so.1: C-linkage nrk entry points over caller-owned image\n buffers, portable C and NEON implementations chosen at run time.")
# The shlibs control file (SONAME -> package) and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# What the library links: glibc, the C++ runtime and GLib (its key-file
# reader). Written out rather than computed, because dpkg-shlibdeps cannot
# read a cross-built library's dependencies on a build machine of another
# architecture; the minimum versions are those of Debian 12.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), libglib2.0-0 (>= 2.74)")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libnorlakopt-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "Image-processing and computer-vision library: development files\n Headers, the libnorlakopt.so link, the CMake package (find_package(Norlak))\n and the pkg-config file (norlak.pc).")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libnorlakopt1 (= ${PROJECT_VERSION})")

include(CPack)
