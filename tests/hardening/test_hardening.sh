#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# Checks the program's hardening with hardening-check, item by item, and the
# mark of control-flow or branch protection on every object of the program.
#
#   test_hardening.sh PROGRAM OBJECT_LIST [MARK]
#
# OBJECT_LIST names the objects of the program's own targets, one a line.
# MARK is the ELF property that this architecture's hardening flags put on
# every object ("x86 feature: IBT, SHSTK" from -fcf-protection on amd64,
# "AArch64 feature: BTI, PAC" from -mbranch-protection=standard on arm64);
# empty where Debian's flags give none.
#
# Two items depend on more than our own compile flags:
# - stack clash protection shows only in functions with large stack frames,
#   and hardening-check looks for it in x86 code only; "unknown" is accepted;
# - the mark is set on a binary only when every object in it has it, and
#   Debian 12's own start files (Scrt1.o, crti.o, crtn.o) do not. So every
#   object of ours is checked for it instead.
set -euo pipefail

program=$1
object_list=$2
mark=${3:-}
report=$(hardening-check "$program" || true)
echo "$report"
fail() { echo "FAIL: $*"; echo "0 passed, 1 failed"; exit 1; }

for item in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
            "Read-only relocations" "Immediate binding"; do
    grep -q "^ $item: yes" <<<"$report" || fail "$item"
done
grep -Eq "^ Stack clash protection: (yes|unknown, no -fstack-clash-protection instructions found)" \
    <<<"$report" || fail "stack clash protection"

objects=0
unmarked=0
while IFS= read -r object; do
    [ -n "$object" ] || continue
    [ -e "$object" ] || fail "no object $object: is the program built?"
    objects=$((objects + 1))
    if [ -n "$mark" ] && ! readelf -n "$object" | grep -qF "$mark"; then
        echo "not marked \"$mark\": $object"
        unmarked=1
    fi
done <"$object_list"
[ "$objects" -gt 0 ] || fail "no objects listed in $object_list"
[ $unmarked -eq 0 ] || fail "control-flow or branch protection"
if [ -n "$mark" ]; then
    echo "all $objects objects of the program are marked \"$mark\""
else
    echo "$objects objects; this architecture's hardening flags give no control-flow mark"
fi
echo "1 passed, 0 failed"
