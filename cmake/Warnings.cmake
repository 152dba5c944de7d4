# tsn_warnings(target): the house warning set, errors when TSN_WERROR is on.
function(tsn_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wundef -Wformat=2
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>
    $<$<BOOL:${TSN_WERROR}>:-Werror>)
endfunction()

# tsn_add_subdirs(dir...): add the listed subfolders that exist, so parts of
# the tree can grow independently.
function(tsn_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
