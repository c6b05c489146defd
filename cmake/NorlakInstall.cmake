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
# cpack -G DEB gives
#   libnorlakopt1        the stripped library, its shlibs file, the ldconfig
#                        trigger; Depends computed by dpkg-shlibdeps
#   libnorlakopt1-dbgsym the library's debug symbols under
#                        /usr/lib/debug/.build-id/ (a .ddeb)
#   libnorlakopt-dev     headers, the .so link, CMake package, norlak.pc
# each with /usr/share/doc/<package>/copyright (machine-readable) and
# changelog.gz.
set(NORLAK_PACKAGE_CONTACT "Norlak developers <norlak@example.org>" CACHE STRING
    "Maintainer of the Debian packages (cpack -G DEB): \"Name <address>\"")

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME libnorlakopt)
set(CPACK_PACKAGE_VENDOR "Norlak")
set(CPACK_PACKAGE_CONTACT "${NORLAK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Image-processing and computer-vision library (C and NEON kernels)")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE libnorlakopt)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# copyright and changelog.gz of every package. Installed only by a component
# install (cpack, cmake --install --component), not by a plain cmake --install.
set(_norlak_deb_dir "${PROJECT_BINARY_DIR}/debian")
configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in" "${_norlak_deb_dir}/copyright" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in" "${_norlak_deb_dir}/changelog" @ONLY)
file(STRINGS "${_norlak_deb_dir}/changelog" _norlak_changelog_top LIMIT_COUNT 1)
if(NOT _norlak_changelog_top MATCHES "^libnorlakopt \\(${PROJECT_VERSION}\\) ")
  message(WARNING "cmake/debian/changelog.in has no entry for ${PROJECT_VERSION} on top: "
                  "add one before making Debian packages")
endif()
# Debian compresses changelogs with gzip -9n (no name, no time stamp).
find_program(NORLAK_GZIP NAMES gzip)
set(_norlak_deb_docs "${_norlak_deb_dir}/copyright")
if(NORLAK_GZIP)
  execute_process(COMMAND "${NORLAK_GZIP}" -9nc "${_norlak_deb_dir}/changelog"
                  OUTPUT_FILE "${_norlak_deb_dir}/changelog.gz" RESULT_VARIABLE _norlak_gzip_status)
  if(_norlak_gzip_status EQUAL 0)
    list(APPEND _norlak_deb_docs "${_norlak_deb_dir}/changelog.gz")
  endif()
endif()
install(FILES ${_norlak_deb_docs} DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/libnorlakopt1"
        COMPONENT runtime EXCLUDE_FROM_ALL)
install(FILES ${_norlak_deb_docs} DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/libnorlakopt-dev"
        COMPONENT dev EXCLUDE_FROM_ALL)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libnorlakopt1)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "Image-processing and computer-vision library: shared library\n libnorlakopt.so.1: C-linkage nrk entry points over caller-owned image\n buffers, portable C and NEON implementations chosen at run time.")
# The shlibs control file (SONAME -> package).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# Depends from what the library links (dpkg-shlibdeps; it reads a cross-built
# library with the target's binutils when DEB_HOST_ARCH names the target:
# cmake/debian/cpackProject.cmake sets it).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/debian/cpackProject.cmake")
# Stripped library; its symbols go to libnorlakopt1-dbgsym. The target's
# binutils, since the build machine's objcopy may not know its ELF.
set(CPACK_DEBIAN_RUNTIME_DEBUGINFO_PACKAGE ON)
set(CPACK_OBJCOPY_EXECUTABLE "${CMAKE_OBJCOPY}")
set(CPACK_READELF_EXECUTABLE "${CMAKE_READELF}")
# ldconfig runs through dpkg's trigger, not through maintainer scripts.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/triggers")
# What CPack gets wrong (its ldconfig scripts, the debug package's md5sums
# and documentation) is mended after it made the packages.
find_program(NORLAK_DPKG_DEB NAMES dpkg-deb)
set(CPACK_NORLAK_DPKG_DEB "${NORLAK_DPKG_DEB}")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/debian/finishPackages.cmake")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libnorlakopt-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
    "Image-processing and computer-vision library: development files\n Headers, the libnorlakopt.so link, the CMake package (find_package(Norlak))\n and the pkg-config file (norlak.pc).")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libnorlakopt1 (= ${PROJECT_VERSION})")

include(CPack)
