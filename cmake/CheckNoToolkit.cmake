# Run as a script: fails when one of FILES includes a toolkit header (any
# header whose name starts with Q). The portable core builds for every
# platform with the standard library and the platform's own API alone.
foreach(f ${FILES})
  file(STRINGS ${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
  if(hits)
    message(FATAL_ERROR "${f} belongs to the portable core but includes: ${hits}")
  endif()
endforeach()
