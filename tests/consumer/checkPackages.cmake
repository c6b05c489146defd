# Builds the Debian packages of BUILD_DIR with cpack into WORK_DIR and checks
# what a user installs: the exact file lists, the architecture, the
# dependencies and the shlibs entry of the SONAME.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DARCH=arm64 -DLIBDIR=... -DVERSION=...
#         -DDPKG_DEB=... -P checkPackages.cmake
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/runCommand.cmake")

function(expect what got want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "packages: ${what}:\n got:\n${got}\n want:\n${want}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
get_filename_component(cpack "${CMAKE_COMMAND}" DIRECTORY)
run("${cpack}/cpack" -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")

# Files only (directories are implied), sorted.
function(files deb out)
  run(${DPKG_DEB} -c "${deb}")
  string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n](\n|$)" lines "${run_output}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE " -> .*" "" line "${line}")
    string(STRIP "${line}" line)
    list(APPEND names "${line}")
  endforeach()
  list(SORT names)
  string(REPLACE ";" "\n" names "${names}")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(lib "./usr/${LIBDIR}")
set(runtime "${WORK_DIR}/libnorlakopt1_${VERSION}_${ARCH}.deb")
set(dev "${WORK_DIR}/libnorlakopt-dev_${VERSION}_${ARCH}.deb")

files("${runtime}" got)
expect("libnorlakopt1 files" "${got}" "${lib}/libnorlakopt.so.1\n${lib}/libnorlakopt.so.${VERSION}")
files("${dev}" got)
expect("libnorlakopt-dev files" "${got}" "./usr/include/norlak/norlak.h
./usr/include/norlak/norlakExt.h
./usr/include/norlak/norlakFunctions.def
./usr/include/norlak/norlak_.h
${lib}/cmake/Norlak/NorlakConfig.cmake
${lib}/cmake/Norlak/NorlakConfigVersion.cmake
${lib}/cmake/Norlak/NorlakTargets-release.cmake
${lib}/cmake/Norlak/NorlakTargets.cmake
${lib}/libnorlakopt.so
${lib}/pkgconfig/norlak.pc")

foreach(deb IN ITEMS "${runtime}" "${dev}")
  run(${DPKG_DEB} -f "${deb}" Architecture)
  string(STRIP "${run_output}" got)
  expect("architecture of ${deb}" "${got}" "${ARCH}")
endforeach()
run(${DPKG_DEB} -f "${runtime}" Depends)
if(NOT run_output MATCHES "libglib2\\.0-0" OR NOT run_output MATCHES "libc6")
  message(FATAL_ERROR "packages: libnorlakopt1 depends on: ${run_output}")
endif()
run(${DPKG_DEB} -f "${dev}" Depends)
string(STRIP "${run_output}" got)
expect("libnorlakopt-dev dependencies" "${got}" "libnorlakopt1 (= ${VERSION})")
run(${DPKG_DEB} --info "${runtime}" shlibs)
string(STRIP "${run_output}" got)
expect("shlibs of libnorlakopt1" "${got}" "libnorlakopt 1 libnorlakopt1 (>= ${VERSION})")
message(STATUS "packages: ${runtime} and ${dev} as expected")
