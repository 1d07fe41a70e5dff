#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The context menus of the entry box and of the statement, opened with a
right click on a real X server: in Bulgarian and in the system's menu font,
not in the window's own. Each looks exactly as the menu of a plain Qt
program's line edit or read-only text edit, which shows Qt's Bulgarian words
(it refuses to start without them)."""

import os
import pathlib
import subprocess
import tempfile
import unittest

from support import accessibility_bus
from support.design import ENTRY_BOX, GREEN, cell_centre
from support.menus import close_menu, helper_windows, open_menu
from support.processes import end_child, run, wait_until
from support.xtest_driver import XTestDriver

PROGRAM = accessibility_bus.program_path()
PLAIN_EDITS = os.environ.get("PIMAROK_PLAIN_EDITS", "build/tests/plain_edits")
SHOTS = pathlib.Path(os.environ.get("PIMAROK_SHOTS", "build/acceptance"))

# Points of the plain program's edits.
PLAIN_LINE_EDIT = (160, 25)
PLAIN_TEXT_EDIT = (160, 115)
STATEMENT = (250, 250)

# name: (the point of the program's window, the plain program's edit,
# whether a letter is typed first).
MENUS = {
    "entry box": (ENTRY_BOX, PLAIN_LINE_EDIT, True),
    "statement": (STATEMENT, PLAIN_TEXT_EDIT, False),
}

SESSION = None


def setUpModule():
    """A desktop session with the accessibility bus, as the program meets it."""
    global SESSION
    SESSION = accessibility_bus.DesktopSession()


def tearDownModule():
    SESSION.close()


class ContextMenus(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = XTestDriver(SESSION.display)
        cls.errors = tempfile.TemporaryFile()
        cls.plain = subprocess.Popen([PLAIN_EDITS], env=SESSION.env, stdout=subprocess.DEVNULL, stderr=cls.errors)
        cls.program = None
        try:
            cls.plain_window = cls.find_window("plain edits")
            cls.program = accessibility_bus.Program(SESSION, PROGRAM)
            cls.program_window = cls.driver.window(cls.program.window)
            wait_until(lambda: cls.pixel(cls.program_window, *cell_centre(24)) == GREEN, what="the row drawn")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            if cls.program is not None:
                cls.program.close()
        finally:
            end_child(cls.plain)
            cls.errors.close()
            cls.driver.close()

    @classmethod
    def find_window(cls, name):
        return wait_until(lambda: helper_windows(name, SESSION.env, cls.plain, cls.errors),
                          what=f"the window {name!r}")[0]

    @classmethod
    def pixel(cls, window, x, y):
        blue, green, red, _ = cls.driver.picture(window, x, y, 1, 1)
        return red, green, blue

    def menu_of(self, window_id, point, typed):
        """Gives the window the focus, clicks the point (of the window), types
        a letter there if asked, and opens the menu there with a right click."""
        window = self.driver.window(window_id)
        run("xdotool", "windowfocus", "--sync", window_id, env=SESSION.env)
        left, top = self.driver.origin(window)
        x, y = left + point[0], top + point[1]
        if typed:
            self.driver.click(x, y)
            # X hands the window its input in order: the letter before the right click.
            self.driver.key("a")
        return open_menu(self.driver, x, y)

    def test_menus_in_bulgarian_in_the_menu_font(self):
        for name, (point, plain_point, typed) in MENUS.items():
            with self.subTest(menu=name):
                expected = self.menu_of(self.plain_window, plain_point, typed)
                expected.screenshot().save(SHOTS / f"menu-{name}-plain.png")
                close_menu(self.driver, expected)
                # Qt gives the input focus back to the menu's window once it
                # has closed the menu, maybe after the program has taken it.
                wait_until(lambda: run("xdotool", "getwindowfocus", env=SESSION.env).stdout.split()
                           == [self.plain_window], what="the focus back on the plain program")

                shown = self.menu_of(self.program.window, point, typed)
                shown.screenshot().save(SHOTS / f"menu-{name}.png")
                close_menu(self.driver, shown)
                self.assertTrue(shown.looks_like(expected),
                                f"the {name}'s menu ({shown.size}) differs from a plain Qt program's "
                                f"({expected.size}): see menu-{name}.png and menu-{name}-plain.png")


if __name__ == "__main__":
    unittest.main()
