# The Debian package: `cpack -G DEB` in the build directory. Its dependencies are those of
# Debian's Qt 6 libraries the program links (found by dpkg-shlibdeps) and the IPA fonts
# that stand in for the window's Japanese faces.
set(INSCRIBED_PACKAGE_CONTACT "Inscribed angle maintainers <maintainers@inscribedangle.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inscribed-angle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${INSCRIBED_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching aid for the inscribed angle theorem (円周角の定理)")
set(CPACK_PACKAGE_DESCRIPTION
    "A circle with centre O and the points A, B and P that the learner drags along it,\n"
    "with read-outs of the central and the inscribed angle and coloured angle marks that\n"
    "follow every step, traces of P, an auxiliary diameter, an arc band, a grid, memo\n"
    "pens, straight lines and printing with the learner's name. Japanese interface.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
# Qt's own dialogs (the name input, the print dialog) speak Japanese with it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
