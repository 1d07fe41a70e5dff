# Warnings for every target of the project; CI presets turn them into errors
# with CMAKE_COMPILE_WARNING_AS_ERROR.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

if(PIMAROK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# The hardening that Debian's dpkg-buildflags gives with hardening=+all:
# stack protector, fortified libc calls, PIE and full RELRO.
function(pimarok_harden target)
    target_compile_options(${target} PRIVATE
        -fstack-protector-strong -fstack-clash-protection -fcf-protection
        -Wformat -Werror=format-security)
    if(NOT PIMAROK_SANITIZE)
        target_compile_definitions(${target} PRIVATE _FORTIFY_SOURCE=2)
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_options(${target} PRIVATE -pie LINKER:-z,relro LINKER:-z,now)
endfunction()
