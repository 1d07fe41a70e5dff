#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Pimarok developers
# SPDX-License-Identifier: MIT
#
# Checks the packages of one build of build_packages.sh: its source and
# binary packages, or the binary packages cross-built for arm64. The binary
# package's metadata with
# dpkg-deb, the packages with lintian (pedantic tags included), and, the
# binary package unpacked into a fresh directory root, that every library the
# program needs is provided by a declared dependency (directly or through
# theirs), that the desktop entry and the AppStream file validate, that the
# installed program is hardened, and that it places a message (the package's
# own autopkgtest, run on the unpacked program; the arm64 one under
# qemu-aarch64).
#
#   test_package.sh SOURCE_DIR PACKAGE_DIR [BUILD ARCHITECTURE]
#
# BUILD is a folder of PACKAGE_DIR (first, the default, second or arm64), and
# ARCHITECTURE the Debian architecture its packages are for (this machine's
# by default).
set -euo pipefail

source_dir=$(cd "$1" && pwd)
packages=$2
native=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

# The libraries a program needs, as files: ldd's whole list for the machine's
# own architecture; for another, the program's own NEEDED entries found in
# that architecture's multiarch directories.
libraries_of() {
    local program=$1 arch=$2
    if [ "$arch" = "$native" ]; then
        ldd "$program" | awk '/=>/ { print $3 }'
        return
    fi
    local multiarch
    multiarch=$(dpkg-architecture -a"$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
    readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | while read -r name; do
        for dir in /lib/"$multiarch" /usr/lib/"$multiarch"; do
            if [ -e "$dir/$name" ]; then echo "$dir/$name"; continue 2; fi
        done
        echo "no $name for $arch" >&2
        echo "/nonexistent/$name"
    done
}

check_build() {
    local build=$1 arch=$2
    local changes deb root depends declared closure owner
    changes=$(ls "$packages/$build"/pimarok_*_"$arch".changes)
    deb=$(ls "$packages/$build"/pimarok_*_"$arch".deb)
    root=$work/$build

    echo "== $arch: dpkg-deb: metadata"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for library_package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 fonts-liberation2; do
        grep -q "$library_package" <<<"$depends" || fail "$arch: $library_package missing from Depends"
    done
    # Tied to the exact Qt build, whose private headers the shell uses.
    grep -Eq 'qt6-base(-private)?-abi \(= [0-9.]+\)' <<<"$depends" || fail "$arch: Qt's private ABI missing from Depends"
    [ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "$arch: section"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$arch: architecture"

    echo "== $arch: lintian: $(basename "$changes")"
    local lintian_status=0 lintian_report
    lintian_report=$(lintian --pedantic --fail-on error,warning,info,pedantic "$changes" 2>&1) || lintian_status=$?
    grep -v 'running with root privileges' <<<"$lintian_report" || true
    [ "$lintian_status" -eq 0 ] || fail "$arch: lintian reports tags"
    echo "no lintian tags"

    echo "== $arch: unpacked into a fresh root"
    dpkg-deb -x "$deb" "$root"
    for file in usr/bin/pimarok usr/share/applications/org.example.pimarok.desktop \
                usr/share/metainfo/org.example.pimarok.metainfo.xml \
                usr/share/icons/hicolor/32x32/apps/pimarok.png \
                usr/share/icons/hicolor/scalable/apps/pimarok.svg \
                usr/share/man/man1/pimarok.1.gz \
                usr/share/doc/pimarok/copyright usr/share/doc/pimarok/changelog.gz; do
        [ -e "$root/$file" ] || fail "$arch: $file not installed"
    done
    desktop-file-validate "$root/usr/share/applications/org.example.pimarok.desktop" || fail "$arch: desktop entry"
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.pimarok.metainfo.xml" || fail "$arch: metainfo"

    # Every package the declared dependencies bring along, transitively.
    declared=$(sed 's/([^)]*)//g; s/|/,/g; s/,/ /g' <<<"$depends")
    [ "$arch" = "$native" ] || declared=$(printf "%s:$arch " $declared)
    closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
                  --no-replaces --no-enhances $declared 2>/dev/null \
                  | grep -v '^ ' | sed 's/:.*//' | sort -u)
    for library in $(libraries_of "$root/usr/bin/pimarok" "$arch"); do
        owner=$(dpkg -S "$(readlink -f "$library")" 2>/dev/null | head -1 | cut -d: -f1) \
            || owner=$(dpkg -S "$library" | head -1 | cut -d: -f1)
        grep -qx "$owner" <<<"$closure" || fail "$arch: $library comes from $owner, which no dependency brings"
    done
    echo "every library comes from the declared dependencies"

    echo "== $arch: the installed program's hardening, from the package build's flags"
    local report
    report=$(hardening-check "$root/usr/bin/pimarok" 2>/dev/null || true)
    echo "$report"
    for item in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
                "Read-only relocations" "Immediate binding"; do
        grep -q "^ $item: yes" <<<"$report" || fail "$arch: installed program: $item"
    done

    echo "== $arch: the package's autopkgtest on the unpacked program"
    local program=$root/usr/bin/pimarok
    if [ "$arch" != "$native" ]; then
        program=$work/run-$arch
        printf '#!/bin/sh\nexec qemu-%s -L / "%s" "$@"\n' \
            "$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)" "$root/usr/bin/pimarok" >"$program"
        chmod +x "$program"
    fi
    for test_name in $(sed -n 's/^Tests: *//p' "$source_dir/debian/tests/control"); do
        PIMAROK_PROGRAM=$program bash "$source_dir/debian/tests/$test_name" || fail "$arch: autopkgtest $test_name"
    done
}

check_build "${3:-first}" "${4:-$native}"
echo "1 passed, 0 failed"
