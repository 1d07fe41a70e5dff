#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Any X client may send any window a ConfigureNotify of its own making. A
flood of them, with sizes from 0 × 0 to 65535 × 65535 and positions all over
the coordinate space, leaves the window as it was: the same size on the
screen, the same picture, the same places for a screen reader, and memory
within 10 MB of what the program held before."""

import os
import random
import unittest

from Xlib import X, display
from Xlib.protocol import event

from support import accessibility_bus
from support.processes import run, wait_until
from support.x11 import Screenshot

Atspi = None  # imported once the session's bus addresses are in the environment
SESSION = None
CONFIGURES = 25_000
MEMORY_GROWTH_KIB = 10 * 1024
# Sizes a client may claim, besides random ones.
ODD_SIZES = [(65535, 65535), (0, 0), (1, 1), (65535, 1), (1, 65535), (32767, 32767)]


def setUpModule():
    global Atspi, SESSION
    SESSION, Atspi, _ = accessibility_bus.client_session()


def tearDownModule():
    SESSION.close()


def peak_kib(pid):
    """The most memory the process has held (its high-water mark), in KiB."""
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))


class ConfigureFlood(unittest.TestCase):
    def setUp(self):
        self.program = accessibility_bus.Program(SESSION, accessibility_bus.program_path())
        self.addCleanup(self.close_program)
        self.x = display.Display(SESSION.display)
        self.addCleanup(self.x.close)
        self.window = self.x.create_resource_object("window", int(self.program.window))
        self.frame = wait_until(self.find_frame, what="the program's window on the accessibility bus")

    def find_frame(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.program.process.pid:
                frame = app.get_child_at_index(0)
                return frame if frame is not None and frame.get_child_count() > 0 else None
        return None

    def geometry(self):
        info = run("xwininfo", "-id", self.program.window, env=SESSION.env).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return tuple(int(fields[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                     "Width", "Height"))

    def places(self):
        """Where a screen reader is told the window and each of its controls are."""
        objects = [self.frame] + [self.frame.get_child_at_index(i) for i in range(self.frame.get_child_count())]
        for accessible in objects:
            accessible.clear_cache()
        extents = [accessible.get_extents(Atspi.CoordType.SCREEN) for accessible in objects]
        return [(e.x, e.y, e.width, e.height) for e in extents]

    def picture(self):
        return Screenshot.of_window(SESSION.env, self.program.window).data

    def send_configures(self, count):
        _, _, width, height = self.geometry()
        rng = random.Random(20261219)
        for i in range(count):
            if i % 3 == 0:
                # The window's own size, as a window manager would send, but
                # at a place where the window is not.
                size = (width, height)
            elif i % 3 == 1:
                size = ODD_SIZES[i % len(ODD_SIZES)]
            else:
                size = (rng.randint(0, 65535), rng.randint(0, 65535))
            configure = event.ConfigureNotify(window=self.window, event=self.window,
                                              x=rng.randint(-32768, 32767), y=rng.randint(-32768, 32767),
                                              width=size[0], height=size[1], border_width=0,
                                              above_sibling=X.NONE, override=0)
            self.window.send_event(configure, event_mask=X.StructureNotifyMask)
            if i % 1000 == 999:
                self.x.sync()
        self.x.sync()

    def test_flood_leaves_the_window_as_it_was(self):
        geometry, places, picture = self.geometry(), self.places(), self.picture()
        memory = peak_kib(self.program.process.pid)

        self.send_configures(CONFIGURES)

        # Answered calls mean that the program has handled every event sent
        # before them: X delivers them in order, and the program reads them
        # before the next call's answer is written.
        self.assertEqual(self.geometry(), geometry, "the window's place and size on the screen")
        self.assertEqual(self.places(), places, "the places a screen reader is told")
        # Within a blink of the caret, the picture is the one before.
        wait_until(lambda: self.picture() == picture, timeout=10, what="the window's picture as it was")
        grown = peak_kib(self.program.process.pid) - memory
        self.assertLessEqual(grown, MEMORY_GROWTH_KIB, f"the program's peak memory grew by {grown} KiB")
        self.assertTrue(self.program.process.poll() is None, "the program ended")

    def close_program(self):
        printed = self.program.close()
        self.assertEqual(self.program.process.returncode, 0, printed)
        self.assertNotIn("Sanitizer", printed)
        self.assertNotIn("runtime error:", printed)


if __name__ == "__main__":
    os.environ.setdefault("PIMAROK_PROGRAM", "build/pimarok")
    unittest.main()
