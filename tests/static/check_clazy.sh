#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# Qt's own checker, clazy, at levels 0, 1 and 2 over every source file of the
# project that the build compiles, and the project's headers they include.
# Any warning fails.
set -euo pipefail
source_dir="$(cd "$1" && pwd)"
build_dir="$(cd "$2" && pwd)"

mapfile -t files < <(python3 - "$source_dir" "$build_dir" <<'PY'
import json, os, sys
source, build = sys.argv[1], sys.argv[2]
entries = json.load(open(os.path.join(build, "compile_commands.json")))
names = {os.path.realpath(e["file"]) for e in entries}
for name in sorted(names):
    if name.startswith(source + os.sep) and not name.startswith(build + os.sep):
        print(name)
PY
)
[ ${#files[@]} -gt 0 ] || { echo "no sources in $build_dir/compile_commands.json" >&2; exit 1; }

report=$(mktemp)
trap 'rm -f "$report"' EXIT
printf '%s\n' "${files[@]}" \
    | xargs -P "$(nproc)" -n 1 clazy-standalone -p "$build_dir" -checks=level0,level1,level2 \
        --extra-arg=-Wno-error --extra-arg=-ferror-limit=0 \
        --header-filter="^$source_dir/(app|row|workarounds|controls|window|accessibility|wayland|frame|tests|bench)/" >"$report" 2>&1 || true
if grep -E 'warning:|error:' "$report"; then
    echo "clazy found the warnings above" >&2
    exit 1
fi
echo "clazy: no warnings in ${#files[@]} files"
