# The Windows installer and the portable archive of the same folder:
#   cmake --build BUILD --target windows_package
# installs the build into a staging folder, packs its program folder (the
# programs, tsn.dll and the text table, as cmake --install lays them out) and
# prints where the files are. What is packed is whatever the build installs:
# tessaline-cli.exe and tessaline.exe are in it once they are built.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${TSN_INSTALL_DIR} RENAME LICENSE.txt)

find_program(TSN_MAKENSIS makensis)
if(NOT TSN_MAKENSIS)
  message(STATUS "No makensis: the Windows installer is left out (install the nsis package)")
  return()
endif()

# The archive is made with zip, which can leave out the builder's user and
# group ids that other archivers store for every member.
find_program(TSN_ZIP zip)
if(NOT TSN_ZIP)
  message(STATUS "No zip: the Windows installer and archive are left out (install the zip package)")
  return()
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE TSN_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(TSN_WINDOWS_PACKAGE_DIR ${CMAKE_BINARY_DIR}/packages CACHE PATH "Where the Windows installer and archive go")
add_custom_target(windows_package
  COMMAND ${CMAKE_COMMAND}
    -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DPROGRAM_DIR=${TSN_INSTALL_DIR}
    -DVERSION=${PROJECT_VERSION}
    -DVERSION_MAJOR=${PROJECT_VERSION_MAJOR}
    -DVERSION_MINOR=${PROJECT_VERSION_MINOR}
    -DVERSION_PATCH=${PROJECT_VERSION_PATCH}
    -DMAKENSIS=${TSN_MAKENSIS}
    -DZIP=${TSN_ZIP}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DNSIS_SCRIPT=${CMAKE_CURRENT_LIST_DIR}/tessaline.nsi
    -DICON=${TSN_WIN32_ICON}
    -DCOPYRIGHT=${TSN_COPYRIGHT}
    -DOUTPUT_DIR=${TSN_WINDOWS_PACKAGE_DIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/MakePackages.cmake
  COMMENT "Packing the Windows installer and archive"
  VERBATIM USES_TERMINAL)
add_dependencies(windows_package tsn_win32_icon)

# The package holds what "all" builds: it depends on every target that is
# part of it, so that it never packs a stale program.
function(tsn_package_depends_on_all dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT excluded AND NOT target STREQUAL "windows_package")
      add_dependencies(windows_package ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    tsn_package_depends_on_all(${subdir})
  endforeach()
endfunction()
tsn_package_depends_on_all(${PROJECT_SOURCE_DIR})
