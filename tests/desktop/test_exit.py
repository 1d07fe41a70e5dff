#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Closing the program on a Wayland desktop, again and again, as a busy
two-core machine runs it: sway, the program and two busy processes share two
cores. Every close ends the program, with status 0. How long each took is
printed (the slowest and the median), as a figure to read, not a bound: the
test fails only on a program that does not end at all or ends otherwise.
A failed close does not stop the run: the test goes on to the last close and
then names every close that failed, so that one run counts how often."""

import os
import pathlib
import subprocess
import sys
import time
import unittest

from desktops import Sway, WaylandProgram, desktop_entry, tools_missing
from support.processes import end_child, wait_until

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
# How many closes, and after how long from the compositor's close a program
# that has not ended counts as hung (a sanitizer build checks for leaks on
# its way out, which takes a while on a busy machine).
CLOSES = int(os.environ.get("PIMAROK_CLOSES", "200"))
HUNG_SECONDS = float(os.environ.get("PIMAROK_HUNG_SECONDS", "10"))


def two_cores():
    return set(sorted(os.sched_getaffinity(0))[:2])


class BusyCores:
    """Two processes that keep `cores` busy at a lower priority, as other
    work on the machine would, until closed."""

    def __init__(self, cores):
        self.processes = [subprocess.Popen([sys.executable, "-c", "while True: pass"],
                                           preexec_fn=lambda: (os.sched_setaffinity(0, cores), os.nice(10)))
                          for _ in range(2)]

    def close(self):
        for process in self.processes:
            end_child(process, grace=1)


def where(app):
    """Where a program that did not end stands: each thread's name, what it
    waits in and its system call, and the last of its protocol log."""
    lines = []
    tasks = pathlib.Path(f"/proc/{app.process.pid}/task")
    for task in sorted(tasks.iterdir()) if tasks.exists() else []:
        def read(name):
            try:
                return (task / name).read_text().strip()
            except OSError:
                return "?"
        lines.append(f"thread {task.name} {read('comm')}: waits in {read('wchan')}, system call "
                     f"{read('syscall').split(' ')[0]}")
    protocol = [f"{message.interface}.{message.name}" + (" (sent)" if message.sent else "")
                for message in app.messages()[-12:]]
    return "\n".join(lines + ["last messages: " + ", ".join(protocol)])


class ClosingAgainAndAgain(unittest.TestCase):

    def setUp(self):
        missing = tools_missing("sway", "swaymsg", "setpriv")
        if missing:
            self.fail("missing test tools: " + ", ".join(missing))
        self.cores = two_cores()
        # The compositor and the program, started from here, on the same two cores.
        self.addCleanup(os.sched_setaffinity, 0, os.sched_getaffinity(0))
        os.sched_setaffinity(0, self.cores)
        self.compositor = Sway(tiled=True)
        self.addCleanup(self.compositor.close)
        self.load = BusyCores(self.cores)
        self.addCleanup(self.load.close)
        self.entry_id, _ = desktop_entry()

    def close_once(self):
        """One start and close; what went wrong, or None, and how long the
        program took to end."""
        app = WaylandProgram(self.compositor, PROGRAM, unprivileged=True)
        try:
            def shown():
                if app.process.poll() is not None:
                    raise AssertionError(f"the program ended before its window showed, with "
                                         f"{app.process.returncode}:\n{app.printed()}")
                return self.compositor.view(self.entry_id)
            try:
                wait_until(shown, what="the program's window")
            except AssertionError as error:
                return f"{error}\n{where(app)}", None
            self.compositor.close_window(self.entry_id)
            asked = time.monotonic()
            try:
                status = app.process.wait(timeout=HUNG_SECONDS)
            except subprocess.TimeoutExpired:
                return f"the program never ended\n{where(app)}", None
            took = time.monotonic() - asked
            if status != 0:
                return f"the program ended with {status}:\n{app.printed()}", took
            return None, took
        finally:
            app.close()

    def test_every_close_ends_the_program_at_once_with_status_0(self):
        took = []
        failed = []
        for close in range(CLOSES):
            fault, seconds = self.close_once()
            if seconds is not None:
                took.append(seconds)
            if fault:
                failed.append(f"close {close + 1} of {CLOSES}: {fault}")
                print(failed[-1], flush=True)
        took.sort()
        if took:
            print(f"{CLOSES} closes: median {took[len(took) // 2]:.2f} s, slowest {took[-1]:.2f} s", flush=True)
        self.assertFalse(failed, f"{len(failed)} of {CLOSES} closes failed:\n" + "\n".join(failed))


if __name__ == "__main__":
    unittest.main(verbosity=2)
