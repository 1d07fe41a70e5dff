#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Instructions from exec to the first painted frame, counted by callgrind,
of the program against the floor (the same picture painted by one widget),
in one private X server, and the instructions of one round of "Въведи" and
"Чисти" with their repaints (bench_handlers --rounds: the difference between
40 and 20 rounds, so that the first rounds' warming of Qt's caches is left
out). Counts do not move with the machine's load, so one run of each is
enough. Prints Markdown tables; with --keep DIR the callgrind files stay
there for callgrind_annotate."""

import argparse
import pathlib
import subprocess
import sys
import tempfile

from private_display import private_display

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("--keep", help="directory for the callgrind files")
parser.add_argument("--only", choices=["program", "floor"], help="count one of them")
options = parser.parse_args()

CANDIDATES = [
    ("program", "Пимарок", [f"{options.build}/pimarok"]),
    ("floor", "the same picture painted by one widget (floor)", [f"{options.build}/bench/painted_floor"]),
]


def instructions(path):
    for line in path.read_text().splitlines():
        if line.startswith("summary:") or line.startswith("totals:"):
            return int(line.split()[1])
    raise RuntimeError(f"no total in {path}")


with tempfile.TemporaryDirectory(prefix="pimarok-callgrind-") as scratch:
    out = pathlib.Path(options.keep or scratch)
    out.mkdir(parents=True, exist_ok=True)
    counts = {}
    with private_display() as env:
        # One run of each first, so that fontconfig's cache exists and the
        # count is of a start like any later one.
        for _, _, command in CANDIDATES:
            subprocess.run([f"{options.build}/bench/startup_watcher", "24", "44", "0", "255", "0", *command],
                           env=env, capture_output=True, check=True)
        for key, name, command in CANDIDATES:
            if options.only and options.only != key:
                continue
            target = out / f"callgrind.{key}"
            # The watcher ends each at its first frame: cell 0 turned green.
            subprocess.run([f"{options.build}/bench/startup_watcher", "24", "44", "0", "255", "0", "valgrind",
                            "--tool=callgrind", f"--callgrind-out-file={target}", *command],
                           env=env, capture_output=True, check=True)
            counts[key] = instructions(target)

    handler_counts = {}
    for rounds in (20, 40):
        target = out / f"callgrind.handlers{rounds}"
        subprocess.run(["valgrind", "--tool=callgrind", "--toggle-collect=*placeAndClear*",
                        f"--callgrind-out-file={target}", f"{options.build}/bench/bench_handlers", "--rounds",
                        str(rounds)], capture_output=True, check=True)
        handler_counts[rounds] = instructions(target)

print("| to the first frame | instructions | ratio to the floor |")
print("|---|---|---|")
for key, name, _ in CANDIDATES:
    if key in counts:
        ratio = f"{counts[key] / counts['floor']:.3f}" if "floor" in counts else ""
        print(f"| {name} | {counts[key] / 1e6:.2f} M | {ratio} |")
print()
print("| one round of Въведи (25 letters) and Чисти, with their repaints | instructions |")
print("|---|---|")
print(f"| the 21st to the 40th round, each | {(handler_counts[40] - handler_counts[20]) / 20 / 1e6:.3f} M |")
print(f"| the first 40 rounds, each | {handler_counts[40] / 40 / 1e6:.3f} M |")
sys.stdout.flush()
