# The Debian package, built by scripts/package with CPack. Its dependencies
# come from dpkg-shlibdeps; the copyright file and changelog go where Debian
# keeps them.
set(ELLIPSE_PACKAGE_NAME ellipse-rotation)
set(ELLIPSE_PACKAGE_MAINTAINER "Ellipse rotation maintainers <maintainers@users.noreply.c-seed-5b2f79c4.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/${ELLIPSE_PACKAGE_NAME})
set(package_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${package_changelog}
    COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > ${package_changelog}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${package_changelog})
install(FILES packaging/copyright ${package_changelog} DESTINATION ${package_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ELLIPSE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ELLIPSE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rasterize an ellipse and turn its outline")
set(CPACK_PACKAGE_DESCRIPTION "\
Ellipse rotation is a small desktop program for studying and teaching raster
graphics. Drag a rectangle over a white canvas: the program rasterizes the
inscribed ellipse with the integer midpoint algorithm, keeps every N-th point
and shows the points as the vertices of a closed red polyline. A track bar
turns the outline about the rectangle's centre.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ELLIPSE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations of its standard dialogs and buttons, beside the
# program's embedded ones.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
include(CPack)
