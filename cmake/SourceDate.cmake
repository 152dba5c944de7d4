# tsn_source_date_epoch(VAR SOURCE_DIR): the time, in seconds since 1970, that
# the packages give every file they hold instead of the time of the build:
# SOURCE_DATE_EPOCH when the environment sets it; otherwise the date of the
# last commit when SOURCE_DIR is a checkout of its own; otherwise the date of
# the release in packaging/changelog.in, which a source archive carries.
# Included by the packaging scripts, which run at packing time, so that the
# date follows the commit that is packed, not the one last configured.
function(tsn_source_date_epoch var source_dir)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a number of seconds, not \"$ENV{SOURCE_DATE_EPOCH}\"")
    endif()
    set(${var} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  find_program(TSN_GIT git)
  if(TSN_GIT)
    # Only the source's own repository: an unpacked archive may lie inside
    # some other one, whose last commit says nothing about this source.
    execute_process(COMMAND ${TSN_GIT} -C "${source_dir}" rev-parse --show-toplevel
      OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source_dir}" source)
    endif()
    if(NOT failed AND top STREQUAL source)
      execute_process(COMMAND ${TSN_GIT} -C "${source_dir}" log -1 --format=%ct
        OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed AND seconds MATCHES "^[0-9]+$")
        set(${var} "${seconds}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()
  file(STRINGS "${source_dir}/packaging/changelog.in" signed REGEX "^ -- .*  " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*  " "" date "${signed}")
  execute_process(COMMAND date -u -d "${date}" +%s
    OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT seconds MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no date for the packages: set SOURCE_DATE_EPOCH (no commit, and no date in ${source_dir}/packaging/changelog.in)")
  endif()
  set(${var} "${seconds}" PARENT_SCOPE)
endfunction()
