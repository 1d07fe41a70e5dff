# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# Warnings for every target of the project; CI presets turn them into errors
# with CMAKE_COMPILE_WARNING_AS_ERROR.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

# The hardening that Debian's dpkg-buildflags gives with hardening=+all: stack
# protector, stack clash protection, control-flow protection, fortified libc
# calls, PIE and full RELRO. It applies to every object, the ones Qt's tools
# generate included, since one object without control-flow protection takes it
# away from the whole program.
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                    -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)

if(PIMAROK_FUZZ)
    # Coverage for libFuzzer in every object; the fuzz target links the fuzzer itself.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(PIMAROK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
else()
    # Fortify needs optimisation and clashes with AddressSanitizer's own checks.
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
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
