#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pimarok developers
# SPDX-License-Identifier: MIT
#
# Checks the packages that build_packages.sh built with dpkg-buildpackage:
# the binary package's metadata with dpkg-deb, the source and binary packages
# with lintian (pedantic tags included), and, the binary package unpacked into
# a fresh directory root, that every library the program loads is provided by
# a declared dependency (directly or through theirs), that the desktop entry
# and the AppStream file validate, and that the installed program places a
# message (the package's own autopkgtest, run on the unpacked program).
#
#   test_package.sh SOURCE_DIR PACKAGE_DIR
set -euo pipefail

source_dir=$1
packages=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

changes=$(ls "$packages"/first/pimarok_*.changes)
deb=$(ls "$packages"/first/pimarok_*_*.deb)

echo "== dpkg-deb: metadata"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library_package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6 fonts-liberation2; do
    grep -q "$library_package" <<<"$depends" || fail "$library_package missing from Depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section"

echo "== lintian: source and binary packages"
lintian_status=0
lintian_report=$(lintian --pedantic --fail-on error,warning,info,pedantic "$changes" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_report" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports tags"
echo "no lintian tags"

echo "== unpacked into a fresh root"
root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/pimarok usr/share/applications/org.example.pimarok.desktop \
            usr/share/metainfo/org.example.pimarok.metainfo.xml \
            usr/share/icons/hicolor/32x32/apps/pimarok.png \
            usr/share/icons/hicolor/scalable/apps/pimarok.svg \
            usr/share/man/man1/pimarok.1.gz \
            usr/share/doc/pimarok/copyright usr/share/doc/pimarok/changelog.gz; do
    [ -e "$root/$file" ] || fail "$file not installed"
done
desktop-file-validate "$root/usr/share/applications/org.example.pimarok.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.pimarok.metainfo.xml" || fail "metainfo"

# Every package the declared dependencies bring along, transitively.
declared=$(sed 's/([^)]*)//g; s/|/,/g; s/,/ /g' <<<"$depends")
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
              --no-replaces --no-enhances $declared 2>/dev/null | grep -v '^ ' | sed 's/:.*//' | sort -u)
for library in $(ldd "$root/usr/bin/pimarok" | awk '/=>/ { print $3 }'); do
    owner=$(dpkg -S "$(readlink -f "$library")" 2>/dev/null | head -1 | cut -d: -f1) \
        || owner=$(dpkg -S "$library" | head -1 | cut -d: -f1)
    grep -qx "$owner" <<<"$closure" || fail "$library comes from $owner, which no dependency brings"
done
echo "every library comes from the declared dependencies"

echo "== the package's autopkgtest on the unpacked program"
for test_name in $(sed -n 's/^Tests: *//p' "$source_dir/debian/tests/control"); do
    PIMAROK_PROGRAM=$root/usr/bin/pimarok bash "$source_dir/debian/tests/$test_name" \
        || fail "autopkgtest $test_name"
done
echo "1 passed, 0 failed"
