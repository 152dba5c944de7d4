# The desktop integration and the Debian package (cpack -G DEB); on Windows
# the installer and the portable archive. Included at the end of the
# top-level CMakeLists, when every program target is known.
if(WIN32)
  include(${PROJECT_SOURCE_DIR}/packaging/windows/Package.cmake)
  return()
endif()
if(NOT TSN_QT)
  return()
endif()

set(TSN_APP_ID org.tessaline.Tessaline)
set(TSN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The menu entry, icons, software-centre data and manual page belong to the desktop
# application (which installs itself beside tessaline-cli): a tree without it
# installs none of them.
if(TARGET tessaline)
  install(FILES ${TSN_PACKAGING_DIR}/${TSN_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TSN_PACKAGING_DIR}/${TSN_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${TSN_PACKAGING_DIR}/${TSN_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # The icon theme falls back to 48x48 for programs without a size of their
  # own, and some menus draw only bitmaps: render that size from the SVG.
  find_program(TSN_RSVG_CONVERT rsvg-convert REQUIRED)
  set(png ${CMAKE_BINARY_DIR}/icons/48x48/${TSN_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/48x48
    COMMAND ${TSN_RSVG_CONVERT} -w 48 -h 48 -o ${png} ${TSN_PACKAGING_DIR}/${TSN_APP_ID}.svg
    DEPENDS ${TSN_PACKAGING_DIR}/${TSN_APP_ID}.svg
    COMMENT "Rendering the 48x48 icon")
  add_custom_target(tsn_icons ALL DEPENDS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
  install(FILES ${TSN_PACKAGING_DIR}/tessaline.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Whoever publishes a build names themselves here; the default address is
# reserved as one that reaches nobody.
set(TSN_PACKAGE_CONTACT "Tessaline Project <maintainers@tessaline.invalid>" CACHE STRING
  "Maintainer of the Debian package: Name <address>")

# Debian keeps the licence as the package's copyright file, and a changelog
# beside it (compressed, like the manual pages, by DebStaging.cmake).
set(TSN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tessaline)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${TSN_DOC_DIR} RENAME copyright)
configure_file(${TSN_PACKAGING_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog DESTINATION ${TSN_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaline)
set(CPACK_PACKAGE_VENDOR "Tessaline Project")
set(CPACK_PACKAGE_CONTACT "${TSN_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "send private text through ordinary e-mail")
set(CPACK_PACKAGE_DESCRIPTION "\
Tessaline encrypts a text with a key shared with its receiver and puts it on
the clipboard as lines of plain printable characters, ready to paste into any
mail program. The receiver copies the whole mail to the clipboard; Tessaline
finds the encrypted lines in it, deciphers them and checks their digest.
.
The package holds the desktop application, the command-line companion
tessaline-cli and the engine library they share.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from the binaries; the toolkit's own translations (the
# windows' file dialogs in German) are data that no binary names.
if(TARGET tessaline)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebStaging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebRepack.cmake)
# For the repacking's file dates (cmake/SourceDate.cmake).
set(CPACK_TSN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
include(CPack)
