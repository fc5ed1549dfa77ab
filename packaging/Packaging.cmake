# Install layout and the Debian package.
#
#   bin/sunnyward
#   lib/sunnyward/sunnyward-window.so  the window, loaded by the game when a window is asked for
#   share/sunnyward/assets/          scenes, prefabs, art, sounds, walkthroughs
#   share/sunnyward/config/          the default settings
#   share/applications/, share/icons/hicolor/scalable/apps/, share/metainfo/
#
# The folders are fixed rather than taken from GNUInstallDirs: the game finds its data at
# <binary>/../share/sunnyward and its window at <binary>/../lib/sunnyward, so bin/, lib/ and
# share/ must stay siblings.

# The desktop entry, icon and metadata share one reverse-DNS id, as desktop menus and software
# centres expect.
set(SW_APP_ID org.sunnyward.sunnyward)

install(TARGETS sunnyward RUNTIME DESTINATION bin)
install(TARGETS sunnyward-window LIBRARY DESTINATION ${SW_MODULE_DIR})
include(${PROJECT_SOURCE_DIR}/packaging/Assets.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/config/settings.json DESTINATION ${SW_SHARE_DIR}/config)

configure_file(${PROJECT_SOURCE_DIR}/packaging/sunnyward.desktop.in
               ${PROJECT_BINARY_DIR}/packaging/${SW_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/sunnyward.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${SW_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${SW_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sunnyward.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${SW_APP_ID}.svg)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${SW_APP_ID}.metainfo.xml DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sunnyward)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's hospital game with toy doctor's tools")
set(CPACK_PACKAGE_DESCRIPTION
    "Pick a name, an avatar and a patient, then treat the patient step by step by dragging\n"
    "toy medical tools onto the spot a pointer marks. For players from three to seven.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_CONTACT "${SW_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# xz, as Debian's own packages: about a third smaller than gzip for the binary and the art.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps, which reads what the binary and the window module link
# (SDL2 and its image, font and sound libraries come with the module, so SDL2_image, which
# the platform also opens by name to decode a downloaded picture, is named by it once). The
# window's font is read by path, and the platform loads libcurl by name at the first download,
# which dpkg-shlibdeps cannot see: those are named here, by the packages that hold them on
# the building machine.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(SW_NAMED_DEPENDS fonts-dejavu-core)
foreach(soname libcurl.so.4)
  execute_process(COMMAND dpkg-query -S "*/${soname}" OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR owner STREQUAL "")
    message(WARNING "no installed package holds ${soname}; the Debian package will not name it")
    continue()
  endif()
  string(REGEX REPLACE "[:,].*" "" owner "${owner}")
  list(APPEND SW_NAMED_DEPENDS ${owner})
endforeach()
list(REMOVE_DUPLICATES SW_NAMED_DEPENDS)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${SW_NAMED_DEPENDS})
include(CPack)
