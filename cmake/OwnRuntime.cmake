# tsn_own_cxx_runtime(TARGET): links the C++ runtime into TARGET instead of
# loading libstdc++.so and libgcc_s.so at start. A short-lived process of ours
# spends a fifth of its life having the dynamic loader map and relocate
# libstdc++, which the command line and the engine use only a little of; the
# engine needs it too, so it gets its own private copy and the command line
# then loads no C++ runtime at all. Symbols of the copy stay hidden
# (--exclude-libs), so the engine still exports its nine names and nothing
# else, and no C++ object crosses its C interface. Windows builds link the
# runtime statically already (see the toolchain file). Left out under the
# sanitizers, whose runtimes replace the allocator the copy would bring.
function(tsn_own_cxx_runtime target)
  if(WIN32 OR TSN_SANITIZE OR TSN_FUZZ)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "SHARED_LIBRARY")
    target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  elseif(kind STREQUAL "EXECUTABLE")
    # A program keeps only the parts of the copy it reaches: tessaline-cli's
    # file shrinks by a third, and each start maps and relocates less.
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
  endif()
endfunction()
