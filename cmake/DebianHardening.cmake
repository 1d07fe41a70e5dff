# SPDX-FileCopyrightText: 2026 Pimarok developers
# SPDX-License-Identifier: MIT
#
# Debian's hardening flags for the architecture being built for, so that a
# developer's build is hardened as the package is.
#
# pimarok_debian_hardening(<compile-var> <link-var> <mark-var>) sets
#   <compile-var>  preprocessor and compiler flags
#   <link-var>     linker flags
#   <mark-var>     the ELF property note that every object then carries
#                  (readelf -n), or "" where the architecture has none
#
# With PIMAROK_DPKG_BUILDFLAGS the flags come from dpkg-buildflags with
# hardening=+all. The package build turns it off, since debhelper passes the
# same flags itself through CXXFLAGS and LDFLAGS. Without dpkg-buildflags the
# same set is written out here.
#
# Debian 12's dpkg knows neither stack clash protection nor branch protection;
# Debian 13's adds them with hardening=+all on some architectures. They are
# added here on those architectures when dpkg did not give them, when the
# compiler takes them.

include(CheckCXXCompilerFlag)

option(PIMAROK_DPKG_BUILDFLAGS "Take the hardening flags from dpkg-buildflags" ON)

# Debian's name of the architecture being built for: amd64, arm64, ...
function(pimarok_debian_architecture out)
    set(triplet "${CMAKE_LIBRARY_ARCHITECTURE}")
    if(triplet STREQUAL "" AND CMAKE_CXX_LIBRARY_ARCHITECTURE)
        set(triplet "${CMAKE_CXX_LIBRARY_ARCHITECTURE}")
    endif()
    find_program(PIMAROK_DPKG_ARCHITECTURE dpkg-architecture)
    if(triplet AND PIMAROK_DPKG_ARCHITECTURE)
        execute_process(COMMAND ${PIMAROK_DPKG_ARCHITECTURE} -t${triplet} -qDEB_HOST_ARCH
            OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
        if(status EQUAL 0 AND arch)
            set(${out} ${arch} PARENT_SCOPE)
            return()
        endif()
    endif()
    string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" cpu)
    if(cpu MATCHES "^(x86_64|amd64)$")
        set(arch amd64)
    elseif(cpu MATCHES "^(aarch64|arm64)$")
        set(arch arm64)
    elseif(cpu MATCHES "^(i.86|x86)$")
        set(arch i386)
    elseif(cpu MATCHES "^arm")
        set(arch armhf)
    else()
        set(arch ${cpu})
    endif()
    set(${out} ${arch} PARENT_SCOPE)
endfunction()

function(pimarok_dpkg_flag out arch name)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_HOST_ARCH=${arch}
            ${PIMAROK_DPKG_BUILDFLAGS_PROGRAM} --get ${name}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

function(pimarok_debian_hardening compile_var link_var mark_var)
    pimarok_debian_architecture(arch)
    set(compile "")
    set(link "")
    if(PIMAROK_DPKG_BUILDFLAGS)
        find_program(PIMAROK_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
    endif()
    if(PIMAROK_DPKG_BUILDFLAGS AND PIMAROK_DPKG_BUILDFLAGS_PROGRAM)
        pimarok_dpkg_flag(cppflags ${arch} CPPFLAGS)
        pimarok_dpkg_flag(cxxflags ${arch} CXXFLAGS)
        pimarok_dpkg_flag(link ${arch} LDFLAGS)
        # The build type chooses optimisation and debug information; the
        # package build maps the paths in debug information itself.
        list(FILTER cxxflags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
        set(compile ${cppflags} ${cxxflags})
        set(origin "dpkg-buildflags")
    elseif(PIMAROK_DPKG_BUILDFLAGS)
        # What Debian 12's dpkg-buildflags gives with hardening=+all on every
        # release architecture.
        set(compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
        set(link -Wl,-z,relro -Wl,-z,now)
        set(origin "the build's own list (no dpkg-buildflags)")
    else()
        set(origin "CXXFLAGS and LDFLAGS")
    endif()

    # A toolchain that defines _FORTIFY_SOURCE itself when optimising (some at
    # level 3) keeps its own level.
    if(compile MATCHES "-D_FORTIFY_SOURCE")
        include(CheckCXXSourceCompiles)
        set(CMAKE_REQUIRED_FLAGS -O2)
        check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error\n#endif\nint main() {}"
            PIMAROK_TOOLCHAIN_FORTIFIES)
        unset(CMAKE_REQUIRED_FLAGS)
        if(PIMAROK_TOOLCHAIN_FORTIFIES)
            list(FILTER compile EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
        endif()
    endif()

    # Debian 13's additions, on its architectures.
    set(given "${CMAKE_CXX_FLAGS};${compile}")
    set(extra "")
    if(arch MATCHES "^(amd64|arm64|armhf|armel)$" AND NOT given MATCHES "-fstack-clash-protection")
        list(APPEND extra -fstack-clash-protection)
    endif()
    if(arch STREQUAL "amd64" AND NOT given MATCHES "-fcf-protection")
        list(APPEND extra -fcf-protection)
    elseif(arch STREQUAL "arm64" AND NOT given MATCHES "-mbranch-protection")
        list(APPEND extra -mbranch-protection=standard)
    endif()
    foreach(flag IN LISTS extra)
        string(MAKE_C_IDENTIFIER "PIMAROK_CXX_HAS${flag}" known)
        check_cxx_compiler_flag(${flag} ${known})
        if(${known})
            list(APPEND compile ${flag})
        endif()
    endforeach()

    set(mark "")
    string(REPLACE ";" " " all "${CMAKE_CXX_FLAGS} ${compile}")
    if(all MATCHES "-fcf-protection( |=full|$)")
        set(mark "x86 feature: IBT, SHSTK")
    elseif(all MATCHES "-mbranch-protection=standard")
        set(mark "AArch64 feature: BTI, PAC")
    endif()

    string(REPLACE ";" " " shown "${compile} ${link}")
    message(STATUS "Hardening for ${arch} from ${origin}: ${shown}")
    set(${compile_var} ${compile} PARENT_SCOPE)
    set(${link_var} ${link} PARENT_SCOPE)
    set(${mark_var} "${mark}" PARENT_SCOPE)
endfunction()
