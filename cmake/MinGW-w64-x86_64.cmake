# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
#
# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers, the
# posix-thread flavour (Qt needs std::thread and friends). Used both for Qt
# itself (scripts/windows/build-qt) and for the program (`make windows`).
#
# PIMAROK_WINDOWS_QT, when set, is the Qt for Windows to build against; the
# host's Qt tools (moc, rcc, uic) come from QT_HOST_PATH.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
if(PIMAROK_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${PIMAROK_WINDOWS_QT})
endif()
# Programs are the build machine's; libraries, headers and CMake packages are
# Windows' only, so that nothing of the Linux Qt or system slips in.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Passed on to try_compile() projects, which otherwise lose it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PIMAROK_WINDOWS_QT)
