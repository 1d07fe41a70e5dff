#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program under a compositor that sends it a storm of configures
no real one sends: 10,000 of them with the states it refuses (maximised,
full screen, both), sizes of 0 x 0, 1 x 1 and 65535 x 65535, and output
scales of 10 and 1 (tests/desktop/storm_compositor.cpp). The program keeps
answering, keeps its size, and sends no more than one request of its
window's for each configure. (An output scale of 0 crashes Qt's Wayland
plugin, 6.4.2 and 6.8.2 alike, and is left out until the program answers it.)"""

import json
import os
import pathlib
import subprocess
import tempfile
import unittest

from desktops import OWN_BORDER, describe_status
from support.design import CLIENT_SIZE
from support.processes import end_child, wait_until

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
STORM_COMPOSITOR = os.environ.get("PIMAROK_STORM_COMPOSITOR", "build/tests/storm_compositor")
CONFIGURES = 10000


class ConfigureStorm(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="pimarok-storm-")
        self.addCleanup(self.dir.cleanup)
        runtime = pathlib.Path(self.dir.name, "runtime")
        runtime.mkdir(mode=0o700)
        self.report_path = pathlib.Path(self.dir.name, "report")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "XDG_RUNTIME_DIR": str(runtime), "LANG": "C.UTF-8"}
        with open(self.report_path, "wb") as report:
            self.compositor = subprocess.Popen([STORM_COMPOSITOR, "pimarok-storm", str(CONFIGURES)], env=env,
                                               stdout=report)
        self.addCleanup(end_child, self.compositor)
        wait_until(lambda: self.report_path.read_text().startswith("ready"), what="the compositor starting")
        program_env = dict(env, WAYLAND_DISPLAY="pimarok-storm", QT_QPA_PLATFORM="wayland")
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                program_env[name] = os.environ[name]
        self.printed = tempfile.TemporaryFile()
        self.addCleanup(self.printed.close)
        self.program = subprocess.Popen([PROGRAM], env=program_env, stdout=subprocess.DEVNULL, stderr=self.printed)
        self.addCleanup(end_child, self.program)

    def output(self):
        self.printed.seek(0)
        return self.printed.read().decode("utf-8", "replace")

    def report(self):
        if self.program.poll() is not None:
            raise AssertionError(f"the program ended with {describe_status(self.program.returncode)}:\n"
                                 + self.output())
        if self.compositor.poll() is not None:
            raise AssertionError(f"the storm's compositor ended with {describe_status(self.compositor.returncode)}")
        lines = self.report_path.read_text().splitlines()
        return json.loads(lines[1]) if len(lines) > 1 else None

    def test_keeps_answering_and_its_size(self):
        report = wait_until(self.report, timeout=300, what="the program through the storm")
        # Every configure and the plain one after them (again, to a window
        # made anew before it answered), the last answered.
        self.assertGreaterEqual(report["configures"], CONFIGURES + 1)
        requests = sum(report["requests"].values())
        self.assertLessEqual(requests, report["configures"], report["requests"])
        # It never asks for a state it refuses.
        self.assertFalse({"set_maximized", "set_fullscreen"} & report["requests"].keys(), report["requests"])
        # Its own frame round the client area, of the fixed size it gives.
        self.assertEqual(report["minimum"], report["maximum"])
        self.assertEqual(report["minimum"][0], CLIENT_SIZE[0] + 2 * OWN_BORDER)
        self.assertGreater(report["minimum"][1], CLIENT_SIZE[1])
        self.assertEqual(report["geometry"], report["minimum"])
        # Drawn to that size at the scale it draws at (the last scale, 1, may
        # not have reached it yet).
        self.assertIn(report["buffer_scale"], (1, 10))
        self.assertEqual(report["buffer"], [length * report["buffer_scale"] for length in report["geometry"]])
        self.assertIsNone(self.program.poll(), self.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
