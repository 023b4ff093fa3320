# A Debian package of the installed program: `cpack -G DEB` in a build folder (or
# `cmake --build <build> --target package`). The shared libraries' packages come from
# dpkg-shlibdeps; the fonts are named here because the windows ask for them by name.
# The version is project(VERSION), which packaging/changelog's top entry must name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ropdemo)
set(CPACK_PACKAGE_VENDOR "the ropdemo authors")
set(CPACK_PACKAGE_CONTACT "ropdemo maintainers <maintainers@users.noreply.c-seed-582bac30.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "copies a picture scaled, mirrored and under raster operations")
# Debian shows the description in 80 columns: no line may be longer.
set(CPACK_PACKAGE_DESCRIPTION
    "ropdemo shows, in three windows, how a picture is copied from one picture\n\
box into another: scaled, mirrored, reduced, enlarged, and combined with the\n\
destination under any of the 256 ternary raster operations, chosen by name or\n\
typed as a code.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/ropdemo/ropdemo)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# Without the Wayland platform plugin, a Wayland session shows the windows through XWayland;
# without Qt's translations, the toolkit's own texts (a message box's buttons, a text box's menu)
# stay English in another language. The program's own translations are built in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")

include(CPack)
