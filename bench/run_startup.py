#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Start-up to the first painted frame, wall and CPU time and peak memory, of
the program against the floor (the same picture painted by one widget) and
two bare Qt windows, measured in interleaved rounds in one private X server.
Prints a Markdown table of medians and of the medians of the per-round ratios
to the floor."""

import statistics
import subprocess
import sys

from private_display import private_display

build = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 11

CANDIDATES = [
    ("Пимарок", ["24", "44", "0", "255", "0", f"{build}/pimarok"]),
    ("the same picture painted by one widget (floor)", ["24", "44", "0", "255", "0", f"{build}/bench/painted_floor"]),
    ("bare window with one Cyrillic label", ["300", "52", "0", "255", "0", f"{build}/bench/bare_window", "label"]),
    ("bare empty window", ["4", "100", "192", "192", "255", f"{build}/bench/bare_window", "empty"]),
]

results = {name: [] for name, _ in CANDIDATES}
with private_display() as env:
    # One run of each first, so every candidate starts with warm file caches.
    for name, arguments in CANDIDATES:
        subprocess.run([f"{build}/bench/startup_watcher", *arguments], env=env, capture_output=True, check=True)
    for _ in range(rounds):
        for name, arguments in CANDIDATES:
            out = subprocess.run([f"{build}/bench/startup_watcher", *arguments], env=env,
                                 capture_output=True, text=True, check=True).stdout.split()
            results[name].append(tuple(float(value) for value in out))

floor = results[CANDIDATES[1][0]]


def column(runs, index):
    return [run[index] for run in runs]


# Rounds are interleaved, so a round's ratio compares runs made under the same load.
print(f"| {rounds} interleaved runs | wall ms median (min–max) | ratio | CPU ms median (min–max) | ratio "
      "| peak memory KiB median (min–max) | ratio |")
print("|---|---|---|---|---|---|---|")
for name, _ in CANDIDATES:
    cells = []
    for index in range(3):
        values = column(results[name], index)
        ratios = [value / base for value, base in zip(values, column(floor, index))]
        cells.append(f"{statistics.median(values):.1f} ({min(values):.1f}–{max(values):.1f})")
        cells.append(f"{statistics.median(ratios):.3f}")
    print(f"| {name} | " + " | ".join(cells) + " |")
