# Debian's OpenCV as a peer of the native tests and benchmarks, found from
# its module packages (libopencv-<module>-dev; scripts/setup.sh installs
# them) without the umbrella libopencv-dev.
#
#   norlak_find_opencv([TARGET_RUNTIME])
#       defines the imported target norlak::opencv and sets
#       NORLAK_OPENCV_FOUND when headers and every module of
#       NORLAK_OPENCV_MODULES are present.
#
# Cross builds do not look (the tests' peer runs in the native build only),
# unless TARGET_RUNTIME is given (the aarch64 benchmark program): then the
# native headers are used with the target architecture's runtime libraries
# (libopencv-<module>406:arm64, installed by scripts/setup.sh --bench),
# linked by path under the soname of the headers' own version, so headers
# and libraries are always the same release.
set(NORLAK_OPENCV_MODULES core imgproc calib3d features2d video flann)

function(norlak_find_opencv)
  cmake_parse_arguments(ARG "TARGET_RUNTIME" "" "" ${ARGN})
  set(NORLAK_OPENCV_FOUND OFF PARENT_SCOPE)
  if(TARGET norlak::opencv)
    set(NORLAK_OPENCV_FOUND ON PARENT_SCOPE)
    return()
  endif()
  if(CMAKE_CROSSCOMPILING AND NOT ARG_TARGET_RUNTIME)
    return()
  endif()
  find_path(NORLAK_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
  if(NOT NORLAK_OPENCV_INCLUDE_DIR)
    return()
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Only the runtime packages exist for the target: their libraries carry
    # the soname alone (libopencv_core.so.406 for 4.6.x, major * 100 + minor).
    file(STRINGS "${NORLAK_OPENCV_INCLUDE_DIR}/opencv2/core/version.hpp" _v
         REGEX "^#define CV_VERSION_(MAJOR|MINOR) ")
    string(REGEX REPLACE ".*MAJOR +([0-9]+).*MINOR +([0-9]+).*" "\\1*100+\\2" _soversion "${_v}")
    math(EXPR _soversion "${_soversion}")
  endif()
  set(_libs "")
  foreach(_m IN LISTS NORLAK_OPENCV_MODULES)
    if(CMAKE_CROSSCOMPILING)
      find_library(NORLAK_OPENCV_${_m}_LIBRARY NAMES libopencv_${_m}.so.${_soversion})
    else()
      find_library(NORLAK_OPENCV_${_m}_LIBRARY opencv_${_m})
    endif()
    if(NOT NORLAK_OPENCV_${_m}_LIBRARY)
      return()
    endif()
    list(APPEND _libs "${NORLAK_OPENCV_${_m}_LIBRARY}")
  endforeach()
  add_library(norlak::opencv INTERFACE IMPORTED GLOBAL)
  set_target_properties(norlak::opencv PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${NORLAK_OPENCV_INCLUDE_DIR}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${NORLAK_OPENCV_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${_libs}")
  set(NORLAK_OPENCV_FOUND ON PARENT_SCOPE)
endfunction()
