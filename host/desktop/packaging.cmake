# `make install`: the program, its asset pack, the desktop entry and the icon in the usual
# places below the prefix; `make package`: the same as a Debian package (CPack), whose
# dependencies dpkg-shlibdeps reads off the libraries the program links.
install(TARGETS stablestyle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${STABLESTYLE_INSTALL_ASSETS})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/stablestyle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/assets/desktop/stablestyle.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stablestyle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lumbrook")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pony care-and-makeover game for young children")
set(CPACK_PACKAGE_DESCRIPTION
    "Stable Style: clean the stable, pamper the pony at the spa, make it up and dress it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lumbrook <support@lumbrook.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.lumbrook.com/")
include(CPack)
