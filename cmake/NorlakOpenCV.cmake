# Debian's OpenCV as a peer of the native tests and benchmarks, found from
# its module packages (libopencv-<module>-dev; scripts/setup.sh installs
# them) without the umbrella libopencv-dev.
#
#   norlak_find_opencv()  defines the imported target norlak::opencv and sets
#                         NORLAK_OPENCV_FOUND when headers and every module
#                         of NORLAK_OPENCV_MODULES are present.
#
# Cross builds never look: the peer runs in the native build only.
set(NORLAK_OPENCV_MODULES core imgproc calib3d features2d video flann)

function(norlak_find_opencv)
  set(NORLAK_OPENCV_FOUND OFF PARENT_SCOPE)
  if(CMAKE_CROSSCOMPILING OR TARGET norlak::opencv)
    if(TARGET norlak::opencv)
      set(NORLAK_OPENCV_FOUND ON PARENT_SCOPE)
    endif()
    return()
  endif()
  find_path(NORLAK_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
  if(NOT NORLAK_OPENCV_INCLUDE_DIR)
    return()
  endif()
  set(_libs "")
  foreach(_m IN LISTS NORLAK_OPENCV_MODULES)
    find_library(NORLAK_OPENCV_${_m}_LIBRARY opencv_${_m})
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
