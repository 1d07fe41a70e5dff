# SPDX-FileCopyrightText: 2026 Pimarok developers
# SPDX-License-Identifier: MIT
#
# pimarok_direct_links(<target> <result_var>) sets <result_var> to what
# <target> links directly, its own links and those it passes on, as names:
# $<LINK_ONLY:name>, as CMake writes the links of static libraries, unwrapped,
# and links not found left out.

include_guard(GLOBAL)

function(pimarok_direct_links target result_var)
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    set(result "")
    foreach(link IN LISTS links interface_links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(link AND NOT link MATCHES "-NOTFOUND$")
            list(APPEND result ${link})
        endif()
    endforeach()
    set(${result_var} ${result} PARENT_SCOPE)
endfunction()
