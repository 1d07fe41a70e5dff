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
errors and the program stays."""

import unittest

import atspi_bus
from atspi_bus import ACCESSIBLE, PROPERTIES, ROOT
from support import accessibility_bus
from support.processes import wait_until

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
        self.assertEqual(len(lines), 1, printed)
        for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
            self.assertNotIn(marker, printed)


if __name__ == "__main__":
    unittest.main(verbosity=2)
