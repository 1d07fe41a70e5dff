#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# Fails when a C++ file of the project differs from what clang-format makes of
# it with the checked-in .clang-format.
set -euo pipefail
source_dir="$1"
cd "$source_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.h.in')
else
    mapfile -t files < <(find app row workarounds controls window accessibility wayland frame tests bench -name '*.cpp' -o -name '*.h' | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found" >&2; exit 1; }
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says"
