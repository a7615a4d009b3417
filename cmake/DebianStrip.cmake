# Run by cpack on the staged files before it packs them: strips the program as Debian's
# packaging tools do, which also drop the compilers' notes in .comment and .note that
# CPack's own stripping keeps.
file(GLOB programs ${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                            --strip-unneeded ${program}
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "strip failed on ${program}")
    endif()
endforeach()
if(NOT programs)
    message(FATAL_ERROR "no program staged under ${CPACK_TEMPORARY_DIRECTORY}/usr/bin")
endif()
