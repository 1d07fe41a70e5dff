#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# Builds the Debian package and checks it: its metadata with dpkg-deb, its form
# with lintian, and, unpacked into a fresh directory root, that every library
# the program loads is provided by a declared dependency (directly or through
# theirs), that the desktop entry and the AppStream file validate, and that the
# installed program opens its window.
set -euo pipefail

build_dir=$1
work=$(mktemp -d)
cleanup() {
    set +e
    [ -n "${app_pid:-}" ] && kill "$app_pid" && wait "$app_pid"
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid"
    rm -rf "$work"
} 2>/dev/null
trap cleanup EXIT

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(ls "$work"/out/pimarok_*.deb)
fail() { echo "FAIL: $*"; exit 1; }

echo "== dpkg-deb: metadata"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library_package in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
    grep -q "$library_package" <<<"$depends" || fail "$library_package missing from Depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section"

echo "== lintian"
lintian_status=0
lintian_report=$(lintian --fail-on error,warning "$deb" 2>&1) || lintian_status=$?
grep -v 'running with root privileges' <<<"$lintian_report" || true
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

echo "== unpacked into a fresh root"
root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/bin/pimarok usr/share/applications/org.example.pimarok.desktop \
            usr/share/metainfo/org.example.pimarok.metainfo.xml \
            usr/share/icons/hicolor/32x32/apps/pimarok.png \
            usr/share/icons/hicolor/scalable/apps/pimarok.svg; do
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

echo "== the installed program opens its window"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>/dev/null & xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
"$root/usr/bin/pimarok" & app_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name "ЗИВ - буква в определена позиция" >/dev/null \
    || fail "no window"
echo "1 passed, 0 failed"
