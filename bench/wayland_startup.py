#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Start-up of the program against the floor on Wayland compositors (weston
and sway, headless, each started here): the CPU time and peak memory each
has used once it has shown its window and gone idle (2.5 s after start),
in interleaved rounds, and the instructions callgrind counts until then.
No pixel of a Wayland window can be read while it is drawn, so these are
figures to the idle window, not to the first frame; both programs do
nothing once idle. Prints a Markdown table of medians and of the medians of
the per-round ratios to the floor."""

import argparse
import os
import pathlib
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "desktop"))
from desktops import Sway, Weston, as_unprivileged  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("build")
parser.add_argument("--rounds", type=int, default=7)
parser.add_argument("--settle", type=float, default=2.5, help="seconds until the window is idle")
parser.add_argument("--counted-settle", type=float, default=25, help="the same under callgrind")
parser.add_argument("--desktops", default="weston,sway")
options = parser.parse_args()

CANDIDATES = [("Пимарок", [f"{options.build}/pimarok"]),
              ("floor", [f"{options.build}/bench/painted_floor"])]


def cpu_ms(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total / 1e6


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def run_until_idle(command, env, settle):
    """Starts `command`, lets it settle, reads its figures and ends it with a
    signal it does not handle (callgrind still writes its counts then)."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        figures = (cpu_ms(process.pid), peak_kib(process.pid))
    finally:
        process.send_signal(signal.SIGUSR1)
        process.wait()
    return figures


def measure(compositor, wrap):
    env = dict(compositor.env, QT_QPA_PLATFORM="wayland")
    runs = {name: [] for name, _ in CANDIDATES}
    for round_number in range(options.rounds + 1):
        for name, command in CANDIDATES:
            figures = run_until_idle(wrap(command), env, options.settle)
            # The first round warms the file caches.
            if round_number:
                runs[name].append(figures)
    counts = {}
    scratch = tempfile.mkdtemp(prefix="pimarok-callgrind-")
    os.chmod(scratch, 0o777)
    for name, command in CANDIDATES:
        target = pathlib.Path(scratch, "callgrind.out")
        run_until_idle(wrap(["valgrind", "--tool=callgrind", f"--callgrind-out-file={target}", *command]), env,
                       options.counted_settle)
        counts[name] = next(int(line.split()[1]) for line in target.read_text().splitlines()
                            if line.startswith("summary:"))
        target.unlink()
    os.rmdir(scratch)
    return runs, counts


print("| desktop | program | instructions to idle | ratio | CPU ms median (min–max) | ratio "
      "| peak memory KiB median (min–max) | ratio |")
print("|---|---|---|---|---|---|---|---|")
for desktop in options.desktops.split(","):
    compositor = Weston() if desktop == "weston" else Sway()
    try:
        runs, counts = measure(compositor, (lambda command: command) if desktop == "weston" else as_unprivileged)
    finally:
        compositor.close()
    floor = runs["floor"]
    for name, _ in CANDIDATES:
        cells = [f"{counts[name] / 1e6:.1f} M", f"{counts[name] / counts['floor']:.3f}"]
        for index in range(2):
            values = [run[index] for run in runs[name]]
            ratios = [run[index] / base[index] for run, base in zip(runs[name], floor)]
            cells.append(f"{statistics.median(values):.1f} ({min(values):.1f}–{max(values):.1f})")
            cells.append(f"{statistics.median(ratios):.3f}")
        print(f"| {desktop} | {name} | " + " | ".join(cells) + " |")
        sys.stdout.flush()
