# The Debian package: `cpack -G DEB` in the build folder. The libraries the
# program links come from dpkg-shlibdeps; what it loads at run time is named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vombrel-etirnel)
set(CPACK_PACKAGE_VENDOR "The Vombrel e-Tirnel developers")
set(CPACK_PACKAGE_CONTACT "The Vombrel e-Tirnel developers <vombrel-etirnel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated desktop mascot that reminds you of your events")
# The summary is the synopsis line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A desktop companion: a little plum sprite lives in a corner of the screen
and reminds you of your appointments, birthdays, name days and holidays,
kept in a local event database. It runs in the notification area, greets
you at start and speaks Hungarian by default; every text can be replaced
by a language file (an English one is included).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The X11 platform plugin, the SVG icon engine, libsodium (for the password)
# and libsecret (for the calendar server's password) are loaded, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, libsodium23, libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
include(CPack)
