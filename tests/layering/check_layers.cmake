# Compiles one-line probes with the exact flags of a real source file of each layer: an
# include of a header from a layer the library must not reach has to fail for want of the
# header, and an include from a layer below it has to build, so a failure means the
# include path and nothing else.
# Usage: cmake -DBUILD_DIR=<build tree> -P check_layers.cmake

# Library folder, one of its sources, the header a probe includes, what must happen.
set(rows
    "model Geometry.cpp FigureState.h builds"
    "model Geometry.cpp QString fails"
    "model Geometry.cpp Raster.h fails"
    "display Palette.cpp Geometry.h builds"
    "display Palette.cpp FigureDrag.h fails"
    "display Palette.cpp Traces.h fails"
    "display Palette.cpp MemoPen.h fails"
    "display Palette.cpp Form1.h fails"
    "display Palette.cpp FigureLayout.h fails"
    "figure AngleMarks.cpp Raster.h builds"
    "figure AngleMarks.cpp Geometry.h builds"
    "figure AngleMarks.cpp FigureDrag.h fails"
    "figure AngleMarks.cpp Traces.h fails"
    "figure AngleMarks.cpp MemoPen.h fails"
    "figure AngleMarks.cpp Form1.h fails"
    "figure AngleMarks.cpp QLabel fails"
    "interaction FigureDrag.cpp Raster.h builds"
    "interaction FigureDrag.cpp HitTest.h builds"
    "interaction FigureDrag.cpp FigureLayout.h builds"
    "interaction FigureDrag.cpp QCheckBox fails"
    "interaction FigureDrag.cpp MemoPen.h fails"
    "interaction FigureDrag.cpp StraightLines.h fails"
    "interaction FigureDrag.cpp Grid.h fails"
    "interaction FigureDrag.cpp Form1.h fails"
    "aids Grid.cpp Canvas.h builds"
    "aids Grid.cpp FigurePlacement.h builds"
    "aids Grid.cpp FigureDrag.h fails"
    "aids Grid.cpp MemoPen.h fails"
    "aids Grid.cpp Form1.h fails"
    "tools MemoPen.cpp Raster.h builds"
    "tools MemoPen.cpp FigurePlacement.h builds"
    "tools MemoPen.cpp FigureDrag.h fails"
    "tools MemoPen.cpp Traces.h fails"
    "tools MemoPen.cpp Form1.h fails"
)

file(READ "${BUILD_DIR}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")

# The compile command of the file that ends in <folder>/<source>, without its input and
# output, in out_args; its working directory in out_dir.
function(compile_command folder source out_args out_dir)
    foreach(i RANGE ${last})
        string(JSON file GET "${commands}" ${i} file)
        if(file MATCHES "/${folder}/${source}$")
            string(JSON command GET "${commands}" ${i} command)
            string(JSON directory GET "${commands}" ${i} directory)
            separate_arguments(args UNIX_COMMAND "${command}")
            set(kept)
            set(skip FALSE)
            foreach(arg IN LISTS args)
                if(skip)
                    set(skip FALSE)
                elseif(arg STREQUAL "-o" OR arg STREQUAL "-c")
                    set(skip TRUE)
                else()
                    list(APPEND kept "${arg}")
                endif()
            endforeach()
            set(${out_args} "${kept}" PARENT_SCOPE)
            set(${out_dir} "${directory}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no compile command for ${folder}/${source}")
endfunction()

set(wrong 0)
foreach(row IN LISTS rows)
    separate_arguments(fields UNIX_COMMAND "${row}")
    list(GET fields 0 folder)
    list(GET fields 1 source)
    list(GET fields 2 header)
    list(GET fields 3 expected)
    compile_command(${folder} ${source} args directory)
    if(header MATCHES "\\.h$")
        set(line "#include \"${header}\"")
    else()
        set(line "#include <${header}>")
    endif()
    set(probe "${BUILD_DIR}/layer-probes/${folder}-${header}.cpp")
    file(WRITE "${probe}" "${line}\n")
    execute_process(COMMAND ${args} -fsyntax-only "${probe}"
                    WORKING_DIRECTORY "${directory}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(FIND "${output}" "${header}: No such file" missing)
    if(expected STREQUAL "builds" AND result EQUAL 0)
        message(STATUS "ok: ${folder}/ includes ${header}")
    elseif(expected STREQUAL "fails" AND NOT result EQUAL 0 AND missing GREATER -1)
        message(STATUS "ok: ${folder}/ cannot include ${header}")
    else()
        message(STATUS "WRONG: ${folder}/ including ${header} should have ${expected}:\n${output}")
        math(EXPR wrong "${wrong} + 1")
    endif()
endforeach()

if(wrong GREATER 0)
    message(FATAL_ERROR "${wrong} layering probe(s) went the wrong way")
endif()
