# tsn_warnings(target): the house warning set, errors when TSN_WERROR is on.
function(tsn_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wundef -Wformat=2
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>
    $<$<BOOL:${TSN_WERROR}>:-Werror>)
endfunction()

# tsn_split_sources(CORE_VAR GUI_VAR [GUI file...]): the .cpp files of the
# calling folder, split into the widget-free core and the listed widget files.
# Windows live beside the core of their subsystem; only this list tells them
# apart, and the layering check below keeps the core free of widgets.
function(tsn_split_sources core_var gui_var)
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(gui "")
  foreach(f ${ARGN})
    list(APPEND gui ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  set(core ${all})
  if(gui)
    list(REMOVE_ITEM core ${gui})
  endif()
  set(${core_var} ${core} PARENT_SCOPE)
  set(${gui_var} ${gui} PARENT_SCOPE)
endfunction()

# tsn_no_widgets(target): the build fails when a source or header of target's
# folder (other than the listed widget files and their headers) includes a Qt
# Widgets or Qt GUI header. Checked on every build, not only when configuring.
function(tsn_no_widgets target)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(f ${ARGN})
    get_filename_component(stem ${f} NAME_WE)
    list(REMOVE_ITEM files ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${stem}.h)
  endforeach()
  add_custom_target(${target}_no_widgets
    COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckNoWidgets.cmake
    COMMENT "Checking that ${target} includes no widgets" VERBATIM)
  add_dependencies(${target} ${target}_no_widgets)
endfunction()
