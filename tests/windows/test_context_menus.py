#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The Windows program's context menus under Wine, opened with a right click
on the entry box and on the statement: in Bulgarian and in Windows' menu
font, not in the window's Times New Roman. Each looks exactly as the menu of
a plain Qt program's line edit or read-only text edit, run from a copy of
the program's folder (its Qt, its Bulgarian translation)."""

import os
import pathlib
import shutil
import struct
import subprocess
import tempfile
import unittest

from wine_program import PROGRAM, SHOTS, WineProgram
from support.design import ENTRY_BOX
from support.menus import close_menu, helper_windows, open_menu
from support.xtest_driver import ClipboardOwner

PLAIN_EDITS = os.environ.get("PIMAROK_PLAIN_EDITS", "build-windows/tests/plain_edits.exe")

# Points of the plain program's edits, and of the statement in the window.
PLAIN_LINE_EDIT = (160, 25)
PLAIN_TEXT_EDIT = (160, 115)
STATEMENT = (250, 250)



def logfont(family, height):
    """A LOGFONTW as Windows keeps it in the registry: `height` in pixels."""
    return (struct.pack("<5l8B", -height, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0)
            + family.encode("utf-16-le").ljust(64, b"\0"))


# Windows' menu font set apart from its other fonts (Wine's are all the same),
# so that a menu in any other font shows.
MENU_FONT = {r"HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics": {"MenuFont": logfont("Liberation Sans", 15)}}

# name: (the point of the program's window, the plain program's edit,
# whether a letter is typed first).
MENUS = {
    "entry box": (ENTRY_BOX, PLAIN_LINE_EDIT, True),
    "statement": (STATEMENT, PLAIN_TEXT_EDIT, False),
}


class WineContextMenus(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.app = WineProgram(registry=MENU_FONT)
        cls.plain = None
        cls.errors = tempfile.TemporaryFile()
        try:
            # Text on the clipboard, so that both menus offer to paste it: a
            # new owner, which Wine follows once it has asked what it offers.
            cls.app.clipboard.close()
            cls.app.clipboard = None
            cls.app.clipboard = ClipboardOwner(cls.app.session.display, "Пимарок")
            cls.app.wait_until(lambda: cls.app.clipboard.targets_asked > 0)
            folder = pathlib.Path(cls.app.session.prefix) / "plain"
            shutil.copytree(pathlib.Path(PROGRAM).parent, folder)
            shutil.copyfile(PLAIN_EDITS, folder / "plain_edits.exe")
            cls.plain = cls.app.session.start(str(folder / "plain_edits.exe"), stdout=subprocess.DEVNULL,
                                              stderr=cls.errors)
            cls.plain_window = cls.find_window("plain edits")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.app.close()
        finally:
            if cls.plain is not None and cls.plain.poll() is None:
                cls.plain.kill()
                cls.plain.wait()
            cls.errors.close()

    @classmethod
    def find_window(cls, name):
        windows = []
        cls.app.wait_until(
            lambda: windows.extend(helper_windows(name, cls.app.session.env, cls.plain, cls.errors)) or windows)
        return cls.app.driver.window(windows[0])

    def plain_menu(self, point, typed):
        driver = self.app.driver
        left, top = driver.origin(self.plain_window)
        x, y = left + point[0], top + point[1]
        if typed:
            driver.click(x, y)
            driver.key("a")
        return open_menu(driver, x, y)

    def program_menu(self, point, typed):
        if typed:
            self.app.click(*point)
            self.app.type("a")
        left, top = self.app.driver.origin(self.app.x_window)
        return open_menu(self.app.driver, left + self.app.client[0] + point[0], top + self.app.client[1] + point[1])

    def pair(self, name, point, plain_point, typed):
        """The plain program's menu and the program's, each opened and closed."""
        expected = self.plain_menu(plain_point, typed)
        expected.screenshot().save(SHOTS / f"windows-menu-{name}-plain.png")
        close_menu(self.app.driver, expected)
        shown = self.program_menu(point, typed)
        shown.screenshot().save(SHOTS / f"windows-menu-{name}.png")
        close_menu(self.app.driver, shown)
        return expected, shown

    def test_menus_in_bulgarian_in_the_menu_font(self):
        for name, (point, plain_point, typed) in MENUS.items():
            with self.subTest(menu=name):
                # Until Wine has drawn a new window it shows what was beneath,
                # which a repaint there (a focus frame lit by the click) can
                # make look drawn: a pair that differs is looked at again.
                for _ in range(3):
                    expected, shown = self.pair(name, point, plain_point, typed)
                    if shown.looks_like(expected):
                        break
                self.assertTrue(shown.looks_like(expected),
                                f"the {name}'s menu ({shown.size}) differs from a plain Qt program's "
                                f"({expected.size}): see windows-menu-{name}.png and windows-menu-{name}-plain.png")

if __name__ == "__main__":
    unittest.main()
