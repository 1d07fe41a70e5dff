#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A bus that takes connections and never answers (its daemon stopped, as a
debugger or a frozen session leaves it): the accessibility bus, or the
session bus. The window comes and answers all the same, long before a bus's
25 s timeout would have ended, and the program says in one line which bus it
runs without. When the accessibility bus answers again, a screen reader
finds the program's window and reads the statement, and the program says
that in a second line."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from statement_reader import STATEMENT_BEGINS, read_as_screen_reader, start_unasked
from support import accessibility_bus
from support.processes import end_child, wait_until
from support.x11 import send_close_request

# Well under one 25 s wait of D-Bus, and room for a busy machine.
AT_MOST = 20.0


class SilentBus(unittest.TestCase):

    def stopped(self, session, which):
        if which == "accessibility bus":
            return session.a11y_bus.pid_of("org.freedesktop.DBus")
        return session.session_bus.pid_of("org.freedesktop.DBus")

    def test_a_silent_bus_keeps_no_window_waiting(self):
        for which in ("accessibility bus", "session bus"):
            with self.subTest(bus=which):
                session = accessibility_bus.DesktopSession()
                self.addCleanup(session.close)
                pid = self.stopped(session, which)
                os.kill(pid, signal.SIGSTOP)
                try:
                    errors = tempfile.TemporaryFile()
                    self.addCleanup(errors.close)
                    env = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
                    started = time.monotonic()
                    program = subprocess.Popen([accessibility_bus.program_path()], env=env,
                                               stdout=subprocess.DEVNULL, stderr=errors)
                    try:
                        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                                accessibility_bus.CAPTION_END], env=session.env, capture_output=True,
                                               text=True, timeout=AT_MOST, check=True)
                        shown = time.monotonic() - started
                        # It answers: the close request ends it, with status 0.
                        send_close_request(session.display, int(found.stdout.split()[0]))
                        self.assertEqual(program.wait(timeout=AT_MOST), 0)
                        answered = time.monotonic() - started
                    except subprocess.TimeoutExpired:
                        self.fail(f"with the {which} silent, the window did not come and answer in {AT_MOST} s")
                    finally:
                        end_child(program, grace=2)
                    print(f"{which} silent: the window came after {shown:.2f} s and closed after {answered:.2f} s",
                          file=sys.stderr)
                    errors.seek(0)
                    printed = errors.read().decode("utf-8", "replace")
                    lines = [line for line in printed.splitlines() if line.startswith("pimarok:")]
                    self.assertEqual(len(lines), 1, printed)
                    self.assertIn(which, lines[0])
                    for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
                        self.assertNotIn(marker, printed)
                finally:
                    os.kill(pid, signal.SIGCONT)

    def test_a_silent_accessibility_bus_is_taken_up_once_it_answers(self):
        session = accessibility_bus.DesktopSession()
        self.addCleanup(session.close)
        pid = self.stopped(session, "accessibility bus")
        os.kill(pid, signal.SIGSTOP)
        try:
            # As a user starts it: no accessibility asked of Qt.
            program, errors = start_unasked(session.env, accessibility_bus.program_path(),
                                            accessibility_bus.CAPTION_END, timeout=AT_MOST)
            self.addCleanup(errors.close)
            self.addCleanup(end_child, program, 10)

            def printed():
                errors.seek(0)
                return errors.read().decode("utf-8", "replace")
            wait_until(lambda: "accessibility bus" in printed(), AT_MOST, "the program's line about the silent bus")
        finally:
            os.kill(pid, signal.SIGCONT)
        found = read_as_screen_reader(session.env, program.pid)
        self.assertIsNotNone(found, "no screen reader found the program once the bus answered")
        self.assertTrue(found["window"].endswith(accessibility_bus.CAPTION_END), found["window"])
        self.assertTrue(found["statement"].startswith(STATEMENT_BEGINS), found["statement"][:60])
        self.assertIsNone(program.poll(), "the program ended")
        end_child(program, grace=10)
        lines = [line for line in printed().splitlines() if line.startswith("pimarok:")]
        self.assertEqual(len(lines), 2, printed())
        self.assertIn("accessibility bus takes connections", lines[0])
        self.assertIn("the accessibility bus has come", lines[1])
        for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
            self.assertNotIn(marker, printed())


if __name__ == "__main__":
    unittest.main(verbosity=2)
