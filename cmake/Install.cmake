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

# What software centres list the program by, pointing at the desktop entry above.
configure_file(packaging/program.metainfo.xml.in "${CORVANE_APPSTREAM_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${CORVANE_APPSTREAM_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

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
# A package depends on the library packages of the Debian release it was built on, so its
# Debian revision names that release, as backports do: 3.2-1~deb12 on Debian 12, 3.2-1~deb13
# on Debian 13 (which sorts after it, so upgrading the system upgrades the package). Elsewhere,
# and on a release without a number, the revision is plain 1.
cmake_host_system_information(RESULT corvane_distro_id QUERY DISTRIB_ID)
cmake_host_system_information(RESULT corvane_distro_version QUERY DISTRIB_VERSION_ID)
set(corvane_debian_revision "1")
if(corvane_distro_id STREQUAL "debian" AND corvane_distro_version MATCHES "^[0-9]+$")
  set(corvane_debian_revision "1~deb${corvane_distro_version}")
endif()
set(CORVANE_DEBIAN_REVISION "${corvane_debian_revision}"
    CACHE STRING "Debian revision of the package, after the program's version")
set(CPACK_DEBIAN_PACKAGE_RELEASE "${CORVANE_DEBIAN_REVISION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.example")
# dpkg-shlibdeps derives the Qt and C++ runtime packages from the libraries the program links
# and adds them to these. Liberation Sans stands in for Segoe UI, with close widths, so that
# the window's controls fit as they do on Windows. Liberation 2 is fonts-liberation from
# Debian 13 on; Debian 12 has it as fonts-liberation2 beside version 1 of fonts-liberation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation (>= 1:2) | fonts-liberation2")
include(CPack)
