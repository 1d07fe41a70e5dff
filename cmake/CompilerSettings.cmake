# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# Compiler and linker settings for every target of the project, the objects
# Qt's tools generate included: one block for what every toolchain gets, one
# per platform for its hardening, then the sanitizer and fuzzing builds.

# --- Every toolchain ---------------------------------------------------------
# Warnings; the developers' and CI presets turn them into errors with
# CMAKE_COMPILE_WARNING_AS_ERROR, the default preset that users and
# distributions build with does not.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

set(PIMAROK_SANITIZED OFF)
if(PIMAROK_FUZZ OR PIMAROK_SANITIZE)
    set(PIMAROK_SANITIZED ON)
endif()

# --- Linux: Debian's hardening -----------------------------------------------
# What dpkg-buildflags gives with hardening=+all for the architecture being
# built for (cmake/DebianHardening.cmake): x86-only flags only on x86, branch
# protection only where the architecture has it. Control-flow and branch
# protection must reach every object, since one unmarked object takes the
# mark away from the whole program.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    include(${CMAKE_CURRENT_LIST_DIR}/DebianHardening.cmake)
    pimarok_debian_hardening(hardening_compile hardening_link PIMAROK_OBJECT_MARK)
    if(PIMAROK_SANITIZED)
        # AddressSanitizer checks those calls itself, and clashes with fortify.
        list(FILTER hardening_compile EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
        list(APPEND hardening_compile -U_FORTIFY_SOURCE)
        message(STATUS "Sanitizer build: without _FORTIFY_SOURCE")
    else()
        # Fortify needs optimisation.
        list(TRANSFORM hardening_compile REPLACE "^(-D_FORTIFY_SOURCE.*)$" "$<$<NOT:$<CONFIG:Debug>>:\\1>")
    endif()
    add_compile_options(${hardening_compile})
    add_link_options(${hardening_link})
endif()

# --- Sanitizers and fuzzing --------------------------------------------------
# The project's own switch, not ECM's ECMEnableSanitizers: for address and
# undefined that gives -fno-optimize-sibling-calls as well (and, from ECM 6,
# --param=max-vartrack-size=0, so the two releases would differ), and not
# -fno-sanitize-recover=undefined, without which a fault is only printed and
# the test passes; its "fuzzer" links libFuzzer's main into every program,
# where the fuzz build wants coverage everywhere and the main in fuzz_row only.
if(PIMAROK_FUZZ)
    # Coverage for libFuzzer in every object; the fuzz target links the fuzzer itself.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(PIMAROK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# Windows, cross-built with MinGW-w64 (`make windows`): the hardening above,
# less what a PE file or MinGW-w64's GCC cannot take. Removed here in one
# place, from the options and from any flags the cache was given.
if(MINGW)
    # -z relro and -z now are ELF linker options. -fstack-clash-protection
    # makes MinGW-w64's GCC 12 fail with an internal compiler error (in
    # seh_emit_stackalloc) on some files.
    set(pimarok_not_on_windows -fstack-clash-protection LINKER:-z,relro LINKER:-z,now)
    foreach(property COMPILE_OPTIONS LINK_OPTIONS)
        get_directory_property(options ${property})
        list(REMOVE_ITEM options ${pimarok_not_on_windows})
        set_directory_properties(PROPERTIES ${property} "${options}")
    endforeach()
    foreach(flags CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS CMAKE_SHARED_LINKER_FLAGS)
        string(REGEX REPLACE "(-fstack-clash-protection|-Wl,-z,relro|-Wl,-z,now)" "" ${flags} "${${flags}}")
    endforeach()
    # The stack protector's and the fortified calls' checks live in MinGW's
    # libssp, which GCC links when it is given the option at link time too.
    add_link_options(-fstack-protector-strong)
endif()
