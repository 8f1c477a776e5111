# What `cmake --install` puts where, and the Debian package CPack builds from it. Only the
# program and its data are installed; test programs and the static libraries stay in the build.

install(TARGETS ${CORVANE_PROGRAM_NAME} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The window icon, where the program looks for it relative to its own folder.
install(FILES resources/corvane.ico
        DESTINATION "${CMAKE_INSTALL_DATADIR}/${CORVANE_DATA_SUBDIR}")

# The application menu's entry and its icons in the freedesktop theme.
# The desktop entry and the icon theme know the program by its file name.
configure_file(packaging/program.desktop.in "${CORVANE_PROGRAM_NAME}.desktop" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${CORVANE_PROGRAM_NAME}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size IN LISTS CORVANE_ICON_SIZES)
  install(FILES "resources/png/corvane-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${CORVANE_PROGRAM_NAME}.png")
endforeach()
install(FILES resources/corvane.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${CORVANE_PROGRAM_NAME}.svg")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${CORVANE_PROGRAM_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane <support@corvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Live monitor of TCP service reachability and latency")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvane TCP Monitor watches a list of host:port targets, connects to each once per \
interval and shows, live, which ones accept connections, why the others fail, and how fast \
they answer, with a latency chart and an activity log.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.example")
# dpkg-shlibdeps derives the Qt and C++ runtime packages from the libraries the program links
# and adds them to these. Liberation Sans stands in for Segoe UI, with close widths, so that
# the window's controls fit as they do on Windows.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
include(CPack)
