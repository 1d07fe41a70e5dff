#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The accessibility bus that comes after the program, as on a desktop whose
screen reader is started later: the window is there at once; while there is
no bus, the program asked to be accessible says once, in one line, that a
screen reader finds it once the bus comes; and when it comes, the program is
on it and every call is checked as at start, so that calls that would crash
Qt's own bridge (too few arguments, Properties.GetAll) are answered with
errors and the program stays.

A program started as a user starts it, before the bus and the screen
reader: once the bus comes and the screen reader switches accessibility on
(Orca sets the launcher's IsEnabled as it starts), a screen reader finds the
window and reads the statement, and the program says so in one line. One
that had the bus from the start says nothing and is found as before."""

import subprocess
import tempfile
import unittest

import atspi_bus
from atspi_bus import ACCESSIBLE, PROPERTIES, ROOT
from gi.repository import GLib
from statement_reader import STATEMENT_BEGINS, read_as_screen_reader
from support import accessibility_bus
from support.processes import end_child, wait_until

# How the program refuses a method that an interface does not have, in its
# own words (Qt's bridge leaves such a call to QtDBus, which words it otherwise).
REFUSED = "has no method"


class LateAccessibilityBus(unittest.TestCase):

    def setUp(self):
        self.session = accessibility_bus.DesktopSession(accessibility_bus=False)
        self.addCleanup(self.session.close)
        self.program = accessibility_bus.Program(self.session, accessibility_bus.program_path())
        self.printed = None
        self.addCleanup(self.end_program)

    def end_program(self):
        if self.printed is None:
            self.printed = self.program.close()
        return self.printed

    def printed_so_far(self):
        self.program.errors.seek(0)
        return self.program.errors.read().decode("utf-8", "replace")

    def test_a_late_bus_is_taken_up_and_guarded(self):
        # The line comes once the program has waited for the bridge in vain.
        wait_until(lambda: "once it does" in self.printed_so_far(), 60, "the program's line about the missing bus")
        self.session.start_accessibility_bus()
        client = atspi_bus.RawClient(self.session.a11y_address)
        self.addCleanup(client.close)
        client.destination = wait_until(lambda: atspi_bus.program_bus_name(client, self.program.process.pid), 60,
                                        "the program on the accessibility bus")
        wait_until(lambda: REFUSED in str(client.send(ROOT, ACCESSIBLE, "NoSuchMethod")), 30,
                   "the program's own answers on the bus")
        objects = atspi_bus.walk(client)
        self.assertGreater(len(objects), 25)
        for obj in objects:
            for interface in obj.interfaces.values():
                for method in interface.methods.values():
                    if method.in_types:
                        answer = client.send(obj.path, interface.name, method.name)
                        self.assertFalse(answer.lost, f"{obj.path} {interface.name}.{method.name}() went unanswered")
                        self.assertTrue(answer.is_error, f"{obj.path} {interface.name}.{method.name}(): {answer}")
            answer = client.call(obj.path, PROPERTIES, "GetAll", ("s", ACCESSIBLE))
            self.assertFalse(answer.lost, f"GetAll on {obj.path} went unanswered")
        self.assertTrue(self.program.process.poll() is None, "the program ended")
        printed = self.end_program()
        lines = [line for line in printed.splitlines() if line.startswith("pimarok:")]
        self.assertEqual(len(lines), 2, printed)
        self.assertIn("once it does", lines[0])
        self.assertIn(TAKEN_UP, lines[1])
        for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
            self.assertNotIn(marker, printed)


# The program's line once the bus it started without has come.
TAKEN_UP = "the accessibility bus has come"


class ScreenReaderAfterTheProgram(unittest.TestCase):
    """The program as a user starts it, without asking Qt for accessibility."""

    def start_program(self, session):
        errors = tempfile.TemporaryFile()
        self.addCleanup(errors.close)
        program = subprocess.Popen([accessibility_bus.program_path()], env=session.env,
                                   stdout=subprocess.DEVNULL, stderr=errors)
        self.addCleanup(end_child, program, 10)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", accessibility_bus.CAPTION_END],
                       env=session.env, capture_output=True, timeout=60, check=True)
        return program, errors

    @staticmethod
    def switch_accessibility_on(session):
        """As Orca does when it starts."""
        session.session_bus.call("org.a11y.Bus", "/org/a11y/bus", PROPERTIES, "Set",
                                 GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))))

    def test_a_screen_reader_finds_the_program(self):
        # (bus at start, printed lines the program says)
        cases = {
            "bus and screen reader after the program": (False, [TAKEN_UP]),
            "bus from the start": (True, []),
        }
        for name, (bus_at_start, said) in cases.items():
            with self.subTest(case=name):
                session = accessibility_bus.DesktopSession(accessibility_bus=bus_at_start)
                self.addCleanup(session.close)
                program, errors = self.start_program(session)
                if not bus_at_start:
                    session.start_accessibility_bus()
                self.switch_accessibility_on(session)
                found = read_as_screen_reader(session.env, program.pid)
                self.assertIsNotNone(found, f"{name}: no screen reader found the program's window")
                self.assertEqual(found["role"], "frame")
                self.assertTrue(found["window"].endswith(accessibility_bus.CAPTION_END), found["window"])
                self.assertTrue(found["statement"].startswith(STATEMENT_BEGINS), found["statement"][:60])
                self.assertIsNone(program.poll(), "the program ended")
                end_child(program, grace=10)
                errors.seek(0)
                printed = errors.read().decode("utf-8", "replace")
                lines = [line for line in printed.splitlines() if line.startswith("pimarok:")]
                self.assertEqual(len(lines), len(said), printed)
                for line, words in zip(lines, said):
                    self.assertIn(words, line)
                for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
                    self.assertNotIn(marker, printed)


if __name__ == "__main__":
    unittest.main(verbosity=2)
