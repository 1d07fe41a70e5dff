# SPDX-FileCopyrightText: 2026 Pimarok developers
# SPDX-License-Identifier: MIT
#
# pimarok_write_room_links(<file>) writes to <file>, one line for each folder
# of the program that defines targets, "folder: linked folders": the folders
# whose targets its targets link directly. The tests and the benchmarks,
# which link everything, are left out. What the check that the folders'
# dependencies run one way compares with the README.

include(${CMAKE_CURRENT_LIST_DIR}/TargetLinks.cmake)

function(pimarok_room_of target result_var)
    set(${result_var} "" PARENT_SCOPE)
    if(NOT TARGET ${target})
        return()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
        return()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${dir})
    set(${result_var} ${room} PARENT_SCOPE)
endfunction()

function(pimarok_write_room_links file)
    set(content "")
    get_directory_property(folders DIRECTORY ${PROJECT_SOURCE_DIR} SUBDIRECTORIES)
    foreach(folder IN LISTS folders)
        file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${folder})
        get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
        if(room MATCHES "^(tests|bench)$" OR NOT targets)
            continue()
        endif()
        set(linked "")
        foreach(target IN LISTS targets)
            pimarok_direct_links(${target} links)
            foreach(link IN LISTS links)
                pimarok_room_of(${link} other)
                # The project's own interface targets (pimarok_string_safety)
                # are settings, not rooms.
                if(other AND NOT other STREQUAL "." AND NOT other STREQUAL room)
                    list(APPEND linked ${other})
                endif()
            endforeach()
        endforeach()
        list(REMOVE_DUPLICATES linked)
        list(SORT linked)
        list(JOIN linked " " linked)
        string(APPEND content "${room}: ${linked}\n")
    endforeach()
    file(WRITE ${file} "${content}")
endfunction()
