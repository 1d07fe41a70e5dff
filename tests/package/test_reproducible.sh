#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Pimarok developers
# SPDX-License-Identifier: MIT
#
# The two package builds of build_packages.sh, made in different directories,
# at different times, under another umask, locale and time zone, must give
# the same bytes: the binary packages (the program and its debug symbols) and
# the source package. Where they differ, diffoscope shows how.
#
#   test_reproducible.sh PACKAGE_DIR
set -euo pipefail

packages=$1
differing=0
compared=0
for first in "$packages"/first/*.deb "$packages"/first/*.dsc "$packages"/first/*.tar.*; do
    name=$(basename "$first")
    second=$packages/second/$name
    if [ ! -e "$second" ]; then
        echo "FAIL: the second build made no $name"
        differing=1
        continue
    fi
    compared=$((compared + 1))
    if cmp -s "$first" "$second"; then
        echo "same bytes: $name ($(stat -c %s "$first") bytes)"
    else
        echo "DIFFERENT: $name"
        diffoscope --no-progress --max-report-size 200000 "$first" "$second" || true
        differing=1
    fi
done
[ "$compared" -gt 0 ] || { echo "FAIL: no packages to compare"; differing=1; }
if [ "$differing" -ne 0 ]; then
    echo "0 passed, 1 failed"
    exit 1
fi
echo "bytes differing: 0 in $compared files"
echo "1 passed, 0 failed"
