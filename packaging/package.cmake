# Installation and the Debian package (scripts/package builds it with CPack).
set(TARYFIK_VERSION 1.0.0)
set(pkg ${CMAKE_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)

# Manual pages and the changelog go into the package compressed, without a time stamp, so the
# same sources give the same bytes.
set(pkg_gz)
foreach(f taryfik.1 odnowik.1 taryfik.pl.1 odnowik.pl.1 changelog)
  add_custom_command(OUTPUT ${pkg_out}/${f}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pkg_out}
    COMMAND sh -c "gzip -9nc '${pkg}/${f}' > '${pkg_out}/${f}.gz'"
    DEPENDS ${pkg}/${f}
    VERBATIM)
  list(APPEND pkg_gz ${pkg_out}/${f}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${pkg_gz})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS taryfik odnowik RUNTIME DESTINATION bin)
install(FILES ${pkg}/taryfik.desktop DESTINATION share/applications)
install(FILES ${pkg}/taryfik.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${pkg_out}/taryfik.1.gz ${pkg_out}/odnowik.1.gz DESTINATION share/man/man1)
install(FILES ${pkg_out}/taryfik.pl.1.gz DESTINATION share/man/pl/man1 RENAME taryfik.1.gz)
install(FILES ${pkg_out}/odnowik.pl.1.gz DESTINATION share/man/pl/man1 RENAME odnowik.1.gz)
install(FILES ${pkg}/taryfik.metainfo.xml DESTINATION share/metainfo RENAME com.example.taryfik.metainfo.xml)
# The operator's manual; the program opens it from here when installed.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/podrecznik/ DESTINATION share/doc/taryfik/podrecznik
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${pkg}/copyright DESTINATION share/doc/taryfik)
install(FILES ${pkg_out}/changelog.gz DESTINATION share/doc/taryfik)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/demo/ DESTINATION share/taryfik/demo
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taryfik)
set(CPACK_PACKAGE_VERSION ${TARYFIK_VERSION})
set(CPACK_PACKAGE_CONTACT "Zespół taryfik <taryfik@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "price-list editor for the cash registers of a restaurant business")
# The synopsis is the summary above; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The operator keeps the price list of each cash register: products and sets
with current and pending prices, sale modes, VAT, price groups, menu keys,
promotions and price tags, and hands it to the register through an FTP
server. The program speaks Polish. The package also holds odnowik, a small
updater that replaces one file by a delivered copy.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts, libcurl and Qt's Polish dialogs are loaded at run time: shlibdeps cannot
# see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-comic-neue, libcurl4 (>= 7.68)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
