# SPDX-FileCopyrightText: 2026 Pimarok developers
# SPDX-License-Identifier: MIT
#
# Cross build for 64-bit Arm (Debian's arm64) on a Debian machine: Debian's
# cross compiler (g++-aarch64-linux-gnu), Qt's arm64 libraries through
# multiarch (qt6-base-dev:arm64, under /usr/lib/aarch64-linux-gnu), and the
# build machine's own Qt tools (moc, rcc). The tests run under qemu-user,
# with the arm64 libraries of the multiarch root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Qt finds its host tools (moc, rcc, uic) in the build machine's Qt.
set(QT_HOST_PATH /usr CACHE PATH "The build machine's Qt")
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
    OUTPUT_VARIABLE build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake CACHE PATH "The build machine's Qt CMake files")

# Programs from the build machine; libraries and headers from arm64's
# multiarch directories only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L / CACHE STRING "Runs the arm64 tests")
