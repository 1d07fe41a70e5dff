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

import os
import re
import subprocess
import unittest

import atspi_bus
from atspi_bus import ACCESSIBLE, PROPERTIES, ROOT
from gi.repository import GLib
from statement_reader import STATEMENT_BEGINS, read_as_screen_reader, start_unasked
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


# The bus launchers' settings kept in memory: accessibility (IsEnabled) starts
# off, as on a desktop where no screen reader has run yet, and switching it
# on writes nothing into the user's settings.
os.environ["GSETTINGS_BACKEND"] = "memory"

# The program's line once the bus it started without has come.
TAKEN_UP = "the accessibility bus has come"
PLAIN_QT_WINDOW = os.environ.get("PIMAROK_PLAIN_QT_WINDOW", "build/tests/plain_qt_window")


def accessibility_is_on(session):
    return session.session_bus.call("org.a11y.Bus", "/org/a11y/bus", PROPERTIES, "Get",
                                    GLib.Variant("(ss)", ("org.a11y.Status", "IsEnabled")), "(v)")[0]


def switch_accessibility_on(session):
    """As Orca does when it starts."""
    assert not accessibility_is_on(session), "accessibility was on before the screen reader"
    session.session_bus.call("org.a11y.Bus", "/org/a11y/bus", PROPERTIES, "Set",
                             GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))))


def remove_address_from_root_window(session):
    """The accessibility bus's address, which the launcher puts on the X root
    window, taken off, as a Wayland session has none."""
    subprocess.run(["xprop", "-root", "-remove", "AT_SPI_BUS"], env=session.env, check=True, timeout=30)


def printed_lines(errors):
    errors.seek(0)
    printed = errors.read().decode("utf-8", "replace")
    return printed, [line for line in printed.splitlines() if line.startswith("pimarok:")]


class ScreenReaderAfterTheProgram(unittest.TestCase):
    """Programs as a user starts them, without asking Qt for accessibility."""

    def test_a_screen_reader_finds_the_program(self):
        # (bus at start, its address on the root window, what the program says)
        cases = {
            "bus and screen reader after the program": (False, True, [TAKEN_UP]),
            "bus from the start": (True, True, []),
            # As on Wayland, where Qt's bridge is off until a screen reader
            # switches accessibility on.
            "bus from the start, screen reader after": (True, False, []),
        }
        for name, (bus_at_start, on_root_window, said) in cases.items():
            with self.subTest(case=name):
                session = accessibility_bus.DesktopSession(accessibility_bus=bus_at_start)
                self.addCleanup(session.close)
                if not on_root_window:
                    remove_address_from_root_window(session)
                program, errors = start_unasked(session.env, accessibility_bus.program_path(),
                                                accessibility_bus.CAPTION_END)
                self.addCleanup(errors.close)
                self.addCleanup(end_child, program, 10)
                if not bus_at_start:
                    session.start_accessibility_bus()
                switch_accessibility_on(session)
                found = read_as_screen_reader(session.env, program.pid)
                self.assertIsNotNone(found, f"{name}: no screen reader found the program's window")
                self.assertEqual(found["role"], "frame")
                self.assertTrue(found["window"].endswith(accessibility_bus.CAPTION_END), found["window"])
                self.assertTrue(found["statement"].startswith(STATEMENT_BEGINS), found["statement"][:60])
                self.assertIsNone(program.poll(), "the program ended")
                end_child(program, grace=10)
                printed, lines = printed_lines(errors)
                self.assertEqual(len(lines), len(said), printed)
                for line, words in zip(lines, said):
                    self.assertIn(words, line)
                for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
                    self.assertNotIn(marker, printed)

    def test_plain_qt_window_and_the_late_switch(self):
        """A plain Qt window started before the screen reader: while the
        program names the fault for this Qt (misses-late-accessibility-switch),
        Qt's bridge does not hear accessibility switched on, and no screen
        reader finds the window; a Qt that mends it fails here, and the
        program's status follower can go."""
        session = accessibility_bus.DesktopSession()
        self.addCleanup(session.close)
        # Its bridge then reads the status at start, and finds it off.
        remove_address_from_root_window(session)
        plain, errors = start_unasked(session.env, PLAIN_QT_WINDOW, "^plain$")
        self.addCleanup(errors.close)
        self.addCleanup(end_child, plain, 5)
        errors.seek(0)
        named = re.search(rb"misses-late-accessibility-switch=(\d)", errors.read())
        self.assertIsNotNone(named, "the plain window names the faults worked around")
        switch_accessibility_on(session)
        if named.group(1) == b"1":
            self.assertIsNone(read_as_screen_reader(session.env, plain.pid, timeout=5, statement=False),
                              "this Qt hears accessibility switched on after start")
        else:
            found = read_as_screen_reader(session.env, plain.pid, statement=False)
            self.assertIsNotNone(found, "no screen reader found the plain window")
            self.assertEqual(found["window"], "plain")


if __name__ == "__main__":
    unittest.main(verbosity=2)
