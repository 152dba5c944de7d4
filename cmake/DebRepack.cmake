# Run by cpack on every package it made, which is packed again from its own
# files, for two reasons.
#
# CPack gives a Debian package postinst and postrm scripts that call ldconfig
# whenever a shared library lies in /usr/lib or one folder below it. The
# engine library is private: the programs open it by path from their own
# folder, so the linker's cache has nothing to learn from it, and the package
# needs no maintainer script at all. They are left out, and must hold
# nothing but that call.
#
# Two builds of one commit must give the same package, wherever and by whom
# they are made, so that anyone can rebuild a release and compare: every file
# gets the date of the source (cmake/SourceDate.cmake) instead of the time of
# the build, folders and files the permissions of their kind whatever the
# builder's umask, and dpkg-deb packs the members in a fixed order, owned by
# root, with one compressor thread (several split the data differently).
include(${CPACK_TSN_SOURCE_DIR}/cmake/SourceDate.cmake)
tsn_source_date_epoch(epoch "${CPACK_TSN_SOURCE_DIR}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
find_program(TSN_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/repack")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}")
  execute_process(COMMAND ${TSN_DPKG_DEB} --raw-extract "${deb}" "${tree}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not unpack ${deb}")
  endif()
  foreach(script postinst postrm)
    set(path "${tree}/DEBIAN/${script}")
    if(NOT EXISTS "${path}")
      continue()
    endif()
    file(STRINGS "${path}" lines)
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|[ \t]*ldconfig|fi)?$")
        message(FATAL_ERROR "${script} does more than call ldconfig: ${line}")
      endif()
    endforeach()
    file(REMOVE "${path}")
  endforeach()
  # The checksums in the order of the files' names, not of the folder
  # listing they were gathered from.
  set(sums "${tree}/DEBIAN/md5sums")
  if(EXISTS "${sums}")
    file(STRINGS "${sums}" lines)
    set(keyed "")
    foreach(line IN LISTS lines)
      # "<32 hex digits>  <path>"
      string(SUBSTRING "${line}" 34 -1 path)
      list(APPEND keyed "${path}\t${line}")
    endforeach()
    list(SORT keyed COMPARE STRING)
    set(sorted "")
    foreach(entry IN LISTS keyed)
      string(REGEX REPLACE "^[^\t]*\t" "" line "${entry}")
      string(APPEND sorted "${line}\n")
    endforeach()
    file(WRITE "${sums}" "${sorted}")
  endif()
  execute_process(COMMAND chmod -R u+rwX,go+rX,go-w "${tree}" RESULT_VARIABLE failed)
  if(NOT failed)
    execute_process(COMMAND find "${tree}" -exec touch -h -d "@${epoch}" "{}" + RESULT_VARIABLE failed)
  endif()
  if(failed)
    message(FATAL_ERROR "could not set the permissions and dates of ${tree}")
  endif()
  execute_process(COMMAND ${TSN_DPKG_DEB} --root-owner-group --threads-max=1 --build "${tree}" "${deb}"
    OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not pack ${deb} again")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
