#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

# Fails when pyflakes finds a fault in the Python of the tests and benchmarks:
# an undefined or unused name, an import that is missing or left over.
set -euo pipefail
cd "$1"
mapfile -t files < <(git ls-files -- 'tests/*.py' 'bench/*.py' 2>/dev/null || find tests bench -name '*.py' | sort)
[ ${#files[@]} -gt 0 ] || { echo "no Python files found" >&2; exit 1; }
/usr/bin/python3 -m pyflakes "${files[@]}"
echo "pyflakes: no faults in ${#files[@]} files"
