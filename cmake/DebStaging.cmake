# Run by cpack on the staged files before they are packed: Debian keeps manual
# pages and the changelog gzip-compressed, while the source tree keeps them
# readable as they are.
file(GLOB_RECURSE files
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man[1-9]/*.[1-9]"
  "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/*/changelog")
foreach(f ${files})
  # -n leaves out the name and time stamp, so the same file packs the same.
  execute_process(COMMAND gzip -9nf "${f}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not compress ${f}")
  endif()
endforeach()
