# What `cmake --install` puts into a prefix, and the Debian package CPack makes of it:
#   bin/quorrin                                  the program
#   share/quorrin/content/                       its content (found relative to bin/, see cli/CMakeLists.txt)
#   share/applications/quorrin.desktop           the desktop entry
#   share/icons/hicolor/NxN/apps/quorrin.png     the icon, drawn by quorrin-icon
#   share/doc/quorrin/                           README and the content guide
install(TARGETS quorrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorrin/content)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${QUORRIN_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/quorrin.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/CONTENT.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in a build tree (the release one: cmake --build build/release --target package).
set(CPACK_PACKAGE_NAME quorrin)
set(CPACK_PACKAGE_VENDOR "Oskerra")
set(CPACK_PACKAGE_CONTACT "Quorrin developers <quorrin@oskerra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arena action game: a gun tower against endless timed waves of bots")
set(CPACK_PACKAGE_DESCRIPTION "Quorrin is a single-player arena action game: a tower in the middle of a small arena shoots at the bots that come in endless timed waves; kills pay money for upgrades during a round and gems for permanent ones.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the program links are found by dpkg-shlibdeps; what it loads at run time
# without linking (GL and EGL through libepoxy, the DejaVu font through fontconfig) is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
include(CPack)
