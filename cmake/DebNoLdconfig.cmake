# Run by cpack on every package it made. CPack gives a Debian package
# postinst and postrm scripts that call ldconfig whenever a shared library lies
# in /usr/lib or one folder below it. The engine library is private: the
# programs open it by path from their own folder, so the linker's cache has
# nothing to learn from it, and the package needs no maintainer script at all.
# It is packed again without those two, which must hold nothing but that call.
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
  execute_process(COMMAND ${TSN_DPKG_DEB} --root-owner-group --build "${tree}" "${deb}"
    OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not pack ${deb} again")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()
