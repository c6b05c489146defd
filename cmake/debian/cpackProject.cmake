# Read by cpack (CPACK_PROJECT_CONFIG_FILE) before it makes the packages.
# dpkg-shlibdeps reads the library with the binutils of the architecture in
# DEB_HOST_ARCH and looks its dependencies up in that architecture's
# multiarch directories (the arm64 libraries installed by scripts/setup.sh).
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(ENV{DEB_HOST_ARCH} "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
endif()
