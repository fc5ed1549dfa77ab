# Install layout and the Debian package.
#
#   bin/sunnyward
#   share/sunnyward/assets/          scenes, prefabs, art, sounds, walkthroughs
#   share/sunnyward/config/          the default settings
#   share/applications/, share/icons/hicolor/scalable/apps/, share/metainfo/
#
# The folders are fixed rather than taken from GNUInstallDirs: the game finds its data at
# <binary>/../share/sunnyward, so bin/ and share/ must stay siblings.

# The desktop entry, icon and metadata share one reverse-DNS id, as desktop menus and software
# centres expect.
set(SW_APP_ID org.sunnyward.sunnyward)

install(TARGETS sunnyward RUNTIME DESTINATION bin)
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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SW_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries come from dpkg-shlibdeps; the window's font is read by path, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
