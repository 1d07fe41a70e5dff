#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The position list and the statement under Wine, from pictures of the
window: the chosen start stands out from the list's background by 3:1 with
the focus in the list and elsewhere, under both styles Windows has; and the
designed layout (three starts in the list, eight lines of the statement)
holds also where Windows has no Times New Roman, as in a plain Wine without
the tests' font replacement. Each case in a Windows of its own, all at
once."""

import concurrent.futures
import unittest

from wine_program import SHOTS, WineProgram
from support.screens import contrast, list_selection, pixel_box, text_and_background, whole_lines

# name: (the program's command line, whether Wine maps Times New Roman to
# Liberation Serif). The style is given with Qt's -style option: under Wine
# the program took none from QT_STYLE_OVERRIDE. The Vista style is the one it
# takes by itself, drawing with Wine's own visual style.
CASES = {
    "Vista style": (("-style", "windowsvista"), True),
    "Windows style": (("-style", "Windows"), True),
    "no Times New Roman": ((), False),
}

# The designed controls, in twips: left, top, width, height.
LIST = (960, 1440, 855, 915)
STATEMENT = (240, 2520, 7455, 2535)


def left_of(box, scroll_bar):
    """A control's box inside its frame, left of its scroll bar."""
    left, top, width, height = box
    return left, top, width - scroll_bar, height


LIST_ENTRIES = left_of(pixel_box(LIST, 3), 22)
STATEMENT_TEXT = left_of(pixel_box(STATEMENT, 3), 24)

SELECTION_CONTRAST = 3.0
# Of the selected entry's best ink, as on Linux (tests/acceptance/test_themes.py).
SELECTED_TEXT_CONTRAST = 3.0


def pictures(name):
    """The window at start, with the focus in the statement, and once Tab
    has taken the focus to the list."""
    arguments, replace_fonts = CASES[name]
    app = WineProgram(replace_fonts=replace_fonts, arguments=arguments)
    try:
        start = app.screenshot()
        app.key("Tab")
        focused = app.screenshot()
        stem = f"windows-list-{name.replace(' ', '-')}"
        start.save(SHOTS / f"{stem}-start.png")
        focused.save(SHOTS / f"{stem}-focused.png")
        return start, focused
    finally:
        app.close()


class WineListAndStatement(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with concurrent.futures.ThreadPoolExecutor(len(CASES)) as pool:
            cls.pictures = dict(zip(CASES, pool.map(pictures, CASES)))

    def test_chosen_start_stands_out_with_and_without_the_focus(self):
        for name, (start, focused) in self.pictures.items():
            for focus, shot in (("elsewhere", start), ("in the list", focused)):
                with self.subTest(case=name, focus=focus):
                    base, top, bottom = list_selection(shot, LIST_ENTRIES)
                    self.assertIsNotNone(top, "no selection shows")
                    left, _, width, _ = LIST_ENTRIES
                    highlight, ink = text_and_background(shot, (left, top, width, bottom - top), stem=1)
                    self.assertGreaterEqual(contrast(highlight, base), SELECTION_CONTRAST, f"{highlight} on {base}")
                    self.assertIsNotNone(ink, "the selected entry shows no digit")
                    self.assertGreaterEqual(contrast(ink, highlight), SELECTED_TEXT_CONTRAST, f"{ink} on {highlight}")

    def test_three_starts_and_eight_lines_of_the_statement(self):
        for name, (start, _) in self.pictures.items():
            with self.subTest(case=name):
                self.assertEqual(len(whole_lines(start, LIST_ENTRIES)), 3, "whole entries of the list")
                self.assertEqual(len(whole_lines(start, STATEMENT_TEXT)), 8, "whole lines of the statement")


if __name__ == "__main__":
    unittest.main(verbosity=2)
