# The Windows program: a window of its own with no console, and a resource with the icon
# and the version information Explorer shows. The .ico is made from the desktop icon's
# PNGs at build time, so both platforms show the same picture.
set_target_properties(inscribed-angle PROPERTIES WIN32_EXECUTABLE ON)

find_program(INSCRIBED_ICOTOOL icotool REQUIRED)
set(INSCRIBED_ICO ${CMAKE_CURRENT_BINARY_DIR}/inscribed-angle.ico)
set(INSCRIBED_ICO_INPUTS)
foreach(png IN LISTS INSCRIBED_ICON_PNGS)
    # Windows reads the largest size as PNG; the smaller ones it expects as bitmaps.
    if(png MATCHES "/256x256/")
        list(APPEND INSCRIBED_ICO_INPUTS --raw=${png})
    else()
        list(APPEND INSCRIBED_ICO_INPUTS ${png})
    endif()
endforeach()
add_custom_command(
    OUTPUT ${INSCRIBED_ICO}
    COMMAND ${INSCRIBED_ICOTOOL} -c -o ${INSCRIBED_ICO} ${INSCRIBED_ICO_INPUTS}
    DEPENDS ${INSCRIBED_ICON_PNGS}
    COMMENT "Making the program icon inscribed-angle.ico"
    VERBATIM)

set(INSCRIBED_RC ${CMAKE_CURRENT_BINARY_DIR}/inscribed-angle.rc)
configure_file(${PROJECT_SOURCE_DIR}/windows/inscribed-angle.rc.in ${INSCRIBED_RC} @ONLY)
# The program is defined in app/: the icon is made by a target of its own, before it.
add_custom_target(inscribed-angle-icon DEPENDS ${INSCRIBED_ICO})
add_dependencies(inscribed-angle inscribed-angle-icon)
target_sources(inscribed-angle PRIVATE ${INSCRIBED_RC})
set_source_files_properties(${INSCRIBED_RC} TARGET_DIRECTORY inscribed-angle
                            PROPERTIES OBJECT_DEPENDS ${INSCRIBED_ICO})
