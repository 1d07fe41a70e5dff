# SPDX-FileCopyrightText: 2026 Pimarok developers
# SPDX-License-Identifier: MIT
#
# pimarok_program_objects(<target> <file>) writes to <file> at generation time
# every object file of <target> and of the project's own libraries it links,
# directly or through others, one a line: what a check of the program's
# compile flags looks at, wherever the sources sit.

include(${CMAKE_CURRENT_LIST_DIR}/TargetLinks.cmake)

function(pimarok_collect_targets target seen_var)
    set(seen ${${seen_var}})
    if(NOT TARGET ${target} OR ${target} IN_LIST seen)
        return()
    endif()
    get_target_property(imported ${target} IMPORTED)
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(imported OR aliased)
        return()
    endif()
    list(APPEND seen ${target})
    pimarok_direct_links(${target} links)
    foreach(link IN LISTS links)
        pimarok_collect_targets(${link} seen)
    endforeach()
    set(${seen_var} ${seen} PARENT_SCOPE)
endfunction()

function(pimarok_program_objects target file)
    set(targets "")
    pimarok_collect_targets(${target} targets)
    set(content "")
    foreach(each IN LISTS targets)
        get_target_property(type ${each} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            string(APPEND content "$<JOIN:$<TARGET_OBJECTS:${each}>,\n>\n")
        endif()
    endforeach()
    file(GENERATE OUTPUT ${file} CONTENT "${content}")
endfunction()
