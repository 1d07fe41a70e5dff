#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# Checks the program's hardening with hardening-check, item by item.
#
# Two items depend on more than our own compile flags:
# - stack clash protection shows only in functions with large stack frames;
#   with none, hardening-check says "unknown", which is accepted;
# - control flow protection is marked on a binary only when every object in it
#   is marked, and Debian 12's own start files (Scrt1.o, crti.o, crtn.o) are
#   not. So every object of ours is checked for the mark instead.
set -euo pipefail

program=$1
build_dir=$2
report=$(hardening-check "$program" || true)
echo "$report"
fail() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

for item in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
            "Read-only relocations" "Immediate binding"; do
    grep -q "^ $item: yes" <<<"$report" || fail "$item"
done
grep -Eq "^ Stack clash protection: (yes|unknown, no -fstack-clash-protection instructions found)" \
    <<<"$report" || fail "stack clash protection"

unmarked=0
while IFS= read -r -d '' object; do
    if ! readelf -n "$object" | grep -q "IBT, SHSTK"; then
        echo "no control flow protection: ${object#"$build_dir"/}"
        unmarked=1
    fi
done < <(find "$build_dir/row" "$build_dir/controls" "$build_dir/window" "$build_dir/accessibility" "$build_dir/shell" "$build_dir/app" -name '*.o' -print0)
[ $unmarked -eq 0 ] || fail "control flow protection"
echo "every object of the program carries control flow protection (IBT, SHSTK)"
echo "1 passed, 0 failed"
