# Builds the Debian packages of BUILD_DIR with cpack into WORK_DIR and checks
# what a user installs: the exact file lists, the architecture, the
# maintainer, the dependencies, the control files (shlibs and the ldconfig
# trigger, no maintainer scripts), the stripped library and its debug
# symbols, the changelog's version; then lintian, which must report no error
# and no warning.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DARCH=arm64 -DLIBDIR=... -DVERSION=...
#         -DCONFIG=Release -DCONTACT=... -DDPKG_DEB=... -DREADELF=... -DGZIP=...
#         -DLINTIAN=... -P checkPackages.cmake
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/runCommand.cmake")

function(expect what got want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "packages: ${what}:\n got:\n${got}\n want:\n${want}")
  endif()
endfunction()

foreach(tool IN ITEMS DPKG_DEB READELF GZIP LINTIAN)
  if(NOT ${tool} OR NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "packages: ${tool} not found ('${${tool}}'): scripts/setup.sh installs it")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
get_filename_component(cpack "${CMAKE_COMMAND}" DIRECTORY)
run("${cpack}/cpack" -G DEB -B "${WORK_DIR}" --config "${BUILD_DIR}/CPackConfig.cmake")

# Files and links (directories are implied), sorted; a link as "name -> target".
function(files deb out)
  run(${DPKG_DEB} -c "${deb}")
  string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n](\n|$)" lines "${run_output}")
  set(names "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND names "${line}")
  endforeach()
  list(SORT names)
  string(REPLACE ";" "\n" names "${names}")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The control field FIELD of DEB.
function(field deb name out)
  run(${DPKG_DEB} -f "${deb}" ${name})
  string(STRIP "${run_output}" value)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(lib "./usr/${LIBDIR}")
set(runtime "${WORK_DIR}/libnorlakopt1_${VERSION}_${ARCH}.deb")
set(dbgsym "${WORK_DIR}/libnorlakopt1-dbgsym_${VERSION}_${ARCH}.ddeb")
set(dev "${WORK_DIR}/libnorlakopt-dev_${VERSION}_${ARCH}.deb")
string(TOLOWER "${CONFIG}" config)

# ---- Files ------------------------------------------------------------------
files("${runtime}" got)
expect("libnorlakopt1 files" "${got}" "${lib}/libnorlakopt.so.1 -> libnorlakopt.so.${VERSION}
${lib}/libnorlakopt.so.${VERSION}
./usr/share/doc/libnorlakopt1/changelog.gz
./usr/share/doc/libnorlakopt1/copyright")

files("${dev}" got)
expect("libnorlakopt-dev files" "${got}" "./usr/include/norlak/norlak.h
./usr/include/norlak/norlakExt.h
./usr/include/norlak/norlakFunctions.def
./usr/include/norlak/norlak_.h
${lib}/cmake/Norlak/NorlakConfig.cmake
${lib}/cmake/Norlak/NorlakConfigVersion.cmake
${lib}/cmake/Norlak/NorlakTargets-${config}.cmake
${lib}/cmake/Norlak/NorlakTargets.cmake
${lib}/libnorlakopt.so -> libnorlakopt.so.1
${lib}/pkgconfig/norlak.pc
./usr/share/doc/libnorlakopt-dev/changelog.gz
./usr/share/doc/libnorlakopt-dev/copyright")

# The debug symbols: one file, named by the build ID of the library the
# build made, which the package names too.
run(${READELF} -n "${BUILD_DIR}/libnorlakopt.so.${VERSION}")
if(NOT run_output MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "packages: the library has no build ID:\n${run_output}")
endif()
set(id_dir "${CMAKE_MATCH_1}")
set(id_rest "${CMAKE_MATCH_2}")
files("${dbgsym}" got)
expect("libnorlakopt1-dbgsym files" "${got}" "./usr/lib/debug/.build-id/${id_dir}/${id_rest}.debug
./usr/share/doc/libnorlakopt1-dbgsym -> libnorlakopt1")
field("${dbgsym}" Build-Ids got)
expect("build IDs of libnorlakopt1-dbgsym" "${got}" "${id_dir}${id_rest}")

# The packaged library is stripped and points to its debug file; the debug
# file holds the symbol table and debug information.
set(root "${WORK_DIR}/root")
run(${DPKG_DEB} -x "${runtime}" "${root}")
run(${DPKG_DEB} -x "${dbgsym}" "${root}")
run(${READELF} -S -W "${root}/usr/${LIBDIR}/libnorlakopt.so.${VERSION}")
if(run_output MATCHES "\\.symtab|\\.debug_" OR NOT run_output MATCHES "\\.gnu_debuglink")
  message(FATAL_ERROR "packages: the packaged library is not stripped or has no debug link:\n${run_output}")
endif()
run(${READELF} -S -W "${root}/usr/lib/debug/.build-id/${id_dir}/${id_rest}.debug")
if(NOT run_output MATCHES "\\.symtab" OR NOT run_output MATCHES "\\.debug_line")
  message(FATAL_ERROR "packages: the debug file lacks symbols or line tables:\n${run_output}")
endif()

# ---- Control fields and files -----------------------------------------------
foreach(deb IN ITEMS "${runtime}" "${dbgsym}" "${dev}")
  field("${deb}" Architecture got)
  expect("architecture of ${deb}" "${got}" "${ARCH}")
  field("${deb}" Maintainer got)
  expect("maintainer of ${deb}" "${got}" "${CONTACT}")
endforeach()

# Depends, from what the library links (NEEDED: GLib, libm and libc, libgcc_s):
# each package once, with its minimum version.
field("${runtime}" Depends got)
string(REGEX REPLACE " \\(>= [^)]+\\)" "" names "${got}")
expect("libnorlakopt1 dependencies (${got})" "${names}" "libc6, libgcc-s1, libglib2.0-0")
string(REGEX MATCHALL "\\(>= " versions "${got}")
list(LENGTH versions count)
expect("versioned dependencies of libnorlakopt1 (${got})" "${count}" "3")
field("${dev}" Depends got)
expect("libnorlakopt-dev dependencies" "${got}" "libnorlakopt1 (= ${VERSION})")
field("${dbgsym}" Depends got)
expect("libnorlakopt1-dbgsym dependencies" "${got}" "libnorlakopt1 (= ${VERSION})")

# Control files: ldconfig runs through the trigger, no maintainer script.
function(control_files deb out)
  execute_process(COMMAND ${DPKG_DEB} --ctrl-tarfile "${deb}" OUTPUT_FILE "${WORK_DIR}/control.tar"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "packages: dpkg-deb --ctrl-tarfile ${deb} failed")
  endif()
  run(${CMAKE_COMMAND} -E tar tf "${WORK_DIR}/control.tar")
  string(REGEX MATCHALL "[^/\n]+(\n|$)" names "${run_output}")
  list(TRANSFORM names STRIP)
  list(SORT names)
  string(REPLACE ";" " " names "${names}")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
control_files("${runtime}" got)
expect("control files of libnorlakopt1" "${got}" "control md5sums shlibs triggers")
control_files("${dbgsym}" got)
expect("control files of libnorlakopt1-dbgsym" "${got}" "control md5sums")
control_files("${dev}" got)
expect("control files of libnorlakopt-dev" "${got}" "control md5sums")
run(${DPKG_DEB} --info "${runtime}" shlibs)
string(STRIP "${run_output}" got)
expect("shlibs of libnorlakopt1" "${got}" "libnorlakopt 1 libnorlakopt1 (>= ${VERSION})")
run(${DPKG_DEB} --info "${runtime}" triggers)
string(STRIP "${run_output}" got)
expect("triggers of libnorlakopt1" "${got}" "activate-noawait ldconfig")

# The changelog's latest entry is this version.
run(${GZIP} -dc "${root}/usr/share/doc/libnorlakopt1/changelog.gz")
string(REGEX MATCH "^[^ ]+ \\([^)]+\\)" got "${run_output}")
expect("latest entry of the changelog" "${got}" "libnorlakopt (${VERSION})")

# ---- lintian ------------------------------------------------------------------
execute_process(COMMAND ${LINTIAN} --fail-on error,warning "${runtime}" "${dbgsym}" "${dev}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "packages: lintian (${status}):\n${out}${err}")
endif()
message(STATUS "packages: ${runtime}, ${dbgsym} and ${dev} as expected; lintian: no error or warning")
