# The Debian package: `cpack -G DEB` in the build directory. Its dependencies are those of
# Debian's Qt 6 libraries the program links (found by dpkg-shlibdeps) and the IPA fonts
# that stand in for the window's Japanese faces.
set(INSCRIBED_PACKAGE_CONTACT "Inscribed angle maintainers <maintainers@inscribedangle.org>"
    CACHE STRING "Maintainer field of the Debian package")

# The package's version is the top entry of its changelog: the program's version and the
# revision of its packaging. The two must not drift apart.
set(INSCRIBED_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${INSCRIBED_CHANGELOG})
file(STRINGS ${INSCRIBED_CHANGELOG} INSCRIBED_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT INSCRIBED_CHANGELOG_TOP MATCHES "^inscribed-angle \\(([^()-]+)-([^()-]+)\\) ")
    message(FATAL_ERROR "packaging/changelog: its first line names no version UPSTREAM-REVISION")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog's top entry is version ${CMAKE_MATCH_1}, "
                        "the program's is ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

# What Debian asks of every package's documentation folder: the copyright in its
# machine-readable form and the changelog, compressed without a time stamp.
set(INSCRIBED_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/inscribed-angle)
set(INSCRIBED_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${INSCRIBED_CHANGELOG_GZ}
                   COMMAND ${CMAKE_COMMAND} -E copy ${INSCRIBED_CHANGELOG} changelog.Debian
                   COMMAND gzip -9 -n -f changelog.Debian
                   DEPENDS ${INSCRIBED_CHANGELOG}
                   WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
                   VERBATIM)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_custom_target(changelog ALL DEPENDS ${INSCRIBED_CHANGELOG_GZ})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${INSCRIBED_CHANGELOG_GZ}
        DESTINATION ${INSCRIBED_DOC_DIR})
# lintian's findings that do not apply to this package, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME inscribed-angle)

# Debian links its programs with immediate binding, so that the table of library calls is
# read-only from the start (its hardening flag bindnow).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_link_options(inscribed-angle PRIVATE LINKER:-z,now)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inscribed-angle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${INSCRIBED_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching aid for the inscribed angle theorem (円周角の定理)")
# Debian keeps each line of the long description within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "A circle with centre O and the points A, B and P that the learner drags\n"
    "along it, with read-outs of the central and the inscribed angle and\n"
    "coloured angle marks that follow every step, traces of P, an auxiliary\n"
    "diameter, an arc band, a grid, memo pens, straight lines and printing with\n"
    "the learner's name. Japanese interface.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# cpack strips the staged program as Debian's tools do (CPack's own stripping keeps notes).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStrip.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
# Qt's own dialogs (the name input, the print dialog) speak Japanese with it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

include(CPack)
