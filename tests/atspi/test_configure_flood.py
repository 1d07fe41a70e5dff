#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Any X client may send any window a ConfigureNotify of its own making. A
flood of them, with sizes from 0 × 0 to 65535 × 65535 and positions all over
the coordinate space, leaves the window as it was: the same size on the
screen, the same picture, the same places for a screen reader, and memory
within 10 MB of what the program held before. A plain Qt window shows that
Qt itself still takes such events as they come."""

import os
import random
import re
import subprocess
import tempfile
import unittest

from Xlib import X, display
from Xlib.protocol import event

from support import accessibility_bus
from support.processes import end_child, run, wait_until
from support.x11 import Screenshot

Atspi = None  # imported once the session's bus addresses are in the environment
SESSION = None
CONFIGURES = 25_000
MEMORY_GROWTH_KIB = 10 * 1024
# Sizes a client may claim, besides random ones.
ODD_SIZES = [(65535, 65535), (0, 0), (1, 1), (65535, 1), (1, 65535), (32767, 32767)]
# 64 MiB of backing store at four bytes a pixel, well past the bound.
LAST_SIZE = (4096, 4096)


def setUpModule():
    global Atspi, SESSION
    SESSION, Atspi, _ = accessibility_bus.client_session()


def tearDownModule():
    SESSION.close()


def peak_kib(pid):
    """The most memory the process has held (its high-water mark), in KiB;
    0 for a process that has ended."""
    with open(f"/proc/{pid}/status") as status:
        return next((int(line.split()[1]) for line in status if line.startswith("VmHWM:")), 0)


def send_configures(x, window_id, own_size, count):
    """Sends `count` ConfigureNotify events of a client's making to the
    window: a third with the window's own size, as a window manager would send
    one, but at a place where the window is not; the rest with odd or random
    sizes; then one more of LAST_SIZE. Returns once the X server has taken
    them all."""
    window = x.create_resource_object("window", window_id)
    rng = random.Random(20261219)
    for i in range(count):
        if i % 3 == 0:
            size = own_size
        elif i % 3 == 1:
            size = ODD_SIZES[i % len(ODD_SIZES)]
        else:
            size = (rng.randint(0, 65535), rng.randint(0, 65535))
        configure = event.ConfigureNotify(window=window, event=window,
                                          x=rng.randint(-32768, 32767), y=rng.randint(-32768, 32767),
                                          width=size[0], height=size[1], border_width=0,
                                          above_sibling=X.NONE, override=0)
        window.send_event(configure, event_mask=X.StructureNotifyMask)
        if i % 1000 == 999:
            x.sync()
    # The last one claims a size far beyond the window's, so that a window
    # that takes such events is left at it, and draws there, however few of
    # the flood it got to draw between.
    window.send_event(event.ConfigureNotify(window=window, event=window, x=0, y=0, width=LAST_SIZE[0],
                                            height=LAST_SIZE[1], border_width=0, above_sibling=X.NONE,
                                            override=0), event_mask=X.StructureNotifyMask)
    x.sync()


def geometry_of(window_id):
    info = run("xwininfo", "-id", str(window_id), env=SESSION.env).stdout
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return tuple(int(fields[name]) for name in ("Absolute upper-left X", "Absolute upper-left Y",
                                                 "Width", "Height"))


class ConfigureFlood(unittest.TestCase):
    def setUp(self):
        self.program = accessibility_bus.Program(SESSION, accessibility_bus.program_path())
        self.addCleanup(self.close_program)
        self.x = display.Display(SESSION.display)
        self.addCleanup(self.x.close)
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
        return geometry_of(self.program.window)

    def places(self):
        """Where a screen reader is told the window and each of its controls are."""
        objects = [self.frame] + [self.frame.get_child_at_index(i) for i in range(self.frame.get_child_count())]
        for accessible in objects:
            accessible.clear_cache()
        extents = [accessible.get_extents(Atspi.CoordType.SCREEN) for accessible in objects]
        return [(e.x, e.y, e.width, e.height) for e in extents]

    def picture(self):
        return Screenshot.of_window(SESSION.env, self.program.window).data

    def test_flood_leaves_the_window_as_it_was(self):
        geometry, places, picture = self.geometry(), self.places(), self.picture()
        memory = peak_kib(self.program.process.pid)

        send_configures(self.x, int(self.program.window), geometry[2:], CONFIGURES)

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


class QtStillTrustsMadeUpConfigures(unittest.TestCase):
    """A plain fixed-size Qt window under the same flood: while the shell
    names the fault for this Qt (PIMAROK_QT_TRUSTS_SYNTHETIC_CONFIGURE), Qt
    sizes the window's backing store as the events say; a Qt that mends it
    fails here, and its workaround can go."""

    def test_plain_window_takes_the_flood(self):
        errors = tempfile.TemporaryFile()
        self.addCleanup(errors.close)
        plain = subprocess.Popen([os.environ.get("PIMAROK_PLAIN_QT_WINDOW", "build/tests/plain_qt_window")],
                                 env=SESSION.env, stdout=subprocess.DEVNULL, stderr=errors)
        self.addCleanup(end_child, plain, 5)
        window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^plain$",
                     env=SESSION.env).stdout.split()[0]
        x = display.Display(SESSION.display)
        self.addCleanup(x.close)
        memory = peak_kib(plain.pid)

        send_configures(x, int(window), geometry_of(window)[2:], CONFIGURES)
        # Its repaints, every 100 ms, draw into whatever Qt made of it.
        errors.seek(0)
        named = re.search(rb"trusts-synthetic-configure=(\d)", errors.read())
        self.assertIsNotNone(named, "the plain window names the faults worked around")

        def taken_by_the_flood():
            """Whether Qt sized the window's backing store as the flood said,
            or died of it (a sanitizer build's allocator refuses some sizes)."""
            if plain.poll() is not None:
                return True
            return peak_kib(plain.pid) - memory > MEMORY_GROWTH_KIB

        if named.group(1) == b"1":
            wait_until(taken_by_the_flood, timeout=10, what="the plain window's backing store sized by the flood")
        else:
            with self.assertRaises(AssertionError, msg="this Qt takes made-up configures again"):
                wait_until(taken_by_the_flood, timeout=3)


if __name__ == "__main__":
    os.environ.setdefault("PIMAROK_PROGRAM", "build/pimarok")
    unittest.main()
