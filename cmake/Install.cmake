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

# The documents a Unix system keeps beside a program: its manual page, and under
# share/doc/<program> the copyright and the changes of each version (CHANGELOG.md, as
# changelog.gz). Compressed as Debian wants them: gzip -9, without a name or a time stamp.
if(UNIX)
  find_program(CORVANE_GZIP gzip REQUIRED)
  set(corvane_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${CORVANE_PROGRAM_NAME}")
  # corvane_gzipped(<source> <name>): the source, gzipped into the build as <name>.gz.
  function(corvane_gzipped source name)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name}")
    add_custom_command(OUTPUT "${out}.gz"
                       COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${out}"
                       COMMAND ${CORVANE_GZIP} -9nf "${out}"
                       DEPENDS "${source}" VERBATIM)
    set_property(GLOBAL APPEND PROPERTY corvane_gzipped "${out}.gz")
  endfunction()
  corvane_gzipped("${PROJECT_SOURCE_DIR}/docs/${CORVANE_PROGRAM_NAME}.1" "${CORVANE_PROGRAM_NAME}.1")
  corvane_gzipped("${PROJECT_SOURCE_DIR}/CHANGELOG.md" changelog)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/gzipped/${CORVANE_PROGRAM_NAME}.1.gz"
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES packaging/copyright "${CMAKE_CURRENT_BINARY_DIR}/gzipped/changelog.gz"
          DESTINATION "${corvane_doc_dir}")
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${CORVANE_PROGRAM_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane <support@corvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Live monitor of TCP service reachability and latency")
# The package's long description, in lines Debian's tools keep under 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Corvane TCP Monitor watches a list of host:port targets, connects to each"
       "once per interval and shows, live, which ones accept connections, why the"
       "others fail, and how fast they answer, with a latency chart and an"
       "activity log."
       "."
       "It only opens a connection and closes it again: nothing is sent to the"
       "services it watches. Target lists are imported from and exported to text"
       "files, the results can be exported as CSV, and the list can be handed to"
       "Prometheus and its blackbox exporter for watching around the clock.")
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
set(CORVANE_PACKAGE_VERSION "${PROJECT_VERSION}-${CORVANE_DEBIAN_REVISION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "net")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.example")
# dpkg-shlibdeps derives the Qt and C++ runtime packages from the libraries the program links
# and adds them to these. Liberation Sans stands in for Segoe UI, with close widths, so that
# the window's controls fit as they do on Windows. Liberation 2 is fonts-liberation from
# Debian 13 on; Debian 12 has it as fonts-liberation2 beside version 1 of fonts-liberation.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation (>= 1:2) | fonts-liberation2")

# What only the Debian package holds, in a component a plain `cmake --install` leaves out.
# The version has a Debian revision, so Debian takes the package as a non-native one: its own
# changes go in changelog.Debian.gz (one entry: this release's build of the version), the
# program's in changelog.gz above. The entry's date is the version's release date, as in the
# AppStream metadata. Lintian's overrides, when a warning is left and overridden with its
# reason in packaging/lintian-overrides, go where lintian reads them.
if(UNIX)
  set(CORVANE_DEBIAN_DISTRIBUTION "unstable")
  set(CORVANE_DEBIAN_RELEASE_NAME "Debian")
  cmake_host_system_information(RESULT corvane_distro_codename QUERY DISTRIB_VERSION_CODENAME)
  if(corvane_distro_id STREQUAL "debian" AND corvane_distro_codename MATCHES "^[a-z]+$")
    set(CORVANE_DEBIAN_DISTRIBUTION "${corvane_distro_codename}")
    set(CORVANE_DEBIAN_RELEASE_NAME "Debian ${corvane_distro_version}")
  endif()
  configure_file(packaging/changelog.Debian.in "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian" @ONLY)
  corvane_gzipped("${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian" changelog.Debian)
  install(FILES "${CMAKE_CURRENT_BINARY_DIR}/gzipped/changelog.Debian.gz"
          DESTINATION "${corvane_doc_dir}" COMPONENT debian EXCLUDE_FROM_ALL)
  if(EXISTS "${PROJECT_SOURCE_DIR}/packaging/lintian-overrides")
    install(FILES packaging/lintian-overrides
            DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
            RENAME "${CORVANE_PROGRAM_NAME}" COMPONENT debian EXCLUDE_FROM_ALL)
  endif()
  get_property(corvane_gzipped_files GLOBAL PROPERTY corvane_gzipped)
  add_custom_target(corvane_documents ALL DEPENDS ${corvane_gzipped_files})
  # The package takes what every install takes and the Debian component.
  set(CPACK_INSTALL_CMAKE_PROJECTS
      "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
      "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
endif()
include(CPack)
