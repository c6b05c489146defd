# Run by cpack after it made the Debian packages (CPACK_POST_BUILD_SCRIPTS):
# mends what CPack (3.25) does against Debian policy, and rebuilds each
# package with dpkg-deb, its files and control fields otherwise as CPack
# made them.
#
#  * CPack writes a postinst and a postrm that call ldconfig into a package
#    with a library under /usr/lib. Debian runs ldconfig through dpkg's
#    trigger (the package's "triggers" file: activate-noawait ldconfig);
#    the two scripts are dropped. A script that does anything else than
#    CPack's ldconfig call stops the packaging.
#  * The md5sums of the debug symbols package (.ddeb) name the files by
#    their paths on the build machine: md5sums are written anew from the
#    package's files, by their paths in the package.
#  * The debug symbols package gets no copyright or changelog: like Debian's
#    -dbgsym packages, /usr/share/doc/<name>-dbgsym becomes a link to the
#    documentation of <name>, the package it depends on at the same version;
#    its .debug files become 0644 (CPack copies the library's mode).
#  * Installed-Size is counted anew from the files as packaged (CPack counts
#    the library before it strips it), the way dpkg-gencontrol counts it:
#    each file's size in KiB rounded up, 1 for each directory and link.
cmake_minimum_required(VERSION 3.20)

set(_ldconfig_postinst "#!/bin/sh\n\nset -e\n\nif [ \"$1\" = \"configure\" ]; then\n\tldconfig\nfi\n")
set(_ldconfig_postrm "#!/bin/sh\n\nset -e\n\nif [ \"$1\" = \"remove\" ]; then\n\tldconfig\nfi\n")

function(dpkg_deb)
  execute_process(COMMAND "${CPACK_NORLAK_DPKG_DEB}" ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "dpkg-deb ${cmd}: ${out}${err}")
  endif()
endfunction()

foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _deb MATCHES "\\.d?deb$")
    continue()
  endif()
  if(NOT CPACK_NORLAK_DPKG_DEB)
    message(FATAL_ERROR "dpkg-deb is needed to finish ${_deb}")
  endif()
  set(_tree "${_deb}.tree")
  file(REMOVE_RECURSE "${_tree}")
  dpkg_deb(--raw-extract "${_deb}" "${_tree}")

  foreach(_script IN ITEMS postinst postrm)
    if(EXISTS "${_tree}/DEBIAN/${_script}")
      file(READ "${_tree}/DEBIAN/${_script}" _text)
      if(NOT _text STREQUAL "${_ldconfig_${_script}}")
        message(FATAL_ERROR "${_deb}: the ${_script} is not CPack's ldconfig call:\n${_text}")
      endif()
      file(REMOVE "${_tree}/DEBIAN/${_script}")
    endif()
  endforeach()

  file(STRINGS "${_tree}/DEBIAN/control" _package REGEX "^Package: ")
  string(REGEX REPLACE "^Package: " "" _package "${_package}")
  if(_package MATCHES "^(.+)-dbgsym$")
    file(MAKE_DIRECTORY "${_tree}/usr/share/doc")
    file(CREATE_LINK "${CMAKE_MATCH_1}" "${_tree}/usr/share/doc/${_package}" SYMBOLIC)
    file(GLOB_RECURSE _debug_files "${_tree}/usr/lib/debug/*.debug")
    foreach(_file IN LISTS _debug_files)
      file(CHMOD "${_file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endforeach()
  endif()

  file(GLOB_RECURSE _files LIST_DIRECTORIES true RELATIVE "${_tree}" "${_tree}/*")
  list(FILTER _files EXCLUDE REGEX "^DEBIAN(/|$)")
  list(SORT _files)
  set(_md5sums "")
  set(_kib 0)
  foreach(_file IN LISTS _files)
    if(IS_SYMLINK "${_tree}/${_file}" OR IS_DIRECTORY "${_tree}/${_file}")
      math(EXPR _kib "${_kib} + 1")
    else()
      file(MD5 "${_tree}/${_file}" _sum)
      string(APPEND _md5sums "${_sum}  ${_file}\n")
      file(SIZE "${_tree}/${_file}" _size)
      math(EXPR _kib "${_kib} + (${_size} + 1023) / 1024")
    endif()
  endforeach()
  file(WRITE "${_tree}/DEBIAN/md5sums" "${_md5sums}")
  file(READ "${_tree}/DEBIAN/control" _control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+" "\nInstalled-Size: ${_kib}" _control "${_control}")
  file(WRITE "${_tree}/DEBIAN/control" "${_control}")

  dpkg_deb(--root-owner-group -Zgzip --build "${_tree}" "${_deb}")
  file(REMOVE_RECURSE "${_tree}")
endforeach()
