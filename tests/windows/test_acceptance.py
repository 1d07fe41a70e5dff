#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The Windows program under Wine, used as a person would: a click on a cell,
typing ASCII and Cyrillic on a Bulgarian keyboard layout, "Въведи" and
"Чисти", pasting through Windows' clipboard (also joined emoji and flags, the
first text of a fresh start), the pixels read from pictures of the window, and
the exit status when the window is closed."""

import sys
import unittest

from wine_program import GREEN, SHOTS, WineProgram
from support.design import (CLEAR_BUTTON, ENTER_BUTTON, ENTRY_BOX, HEADING, LAVENDER, cell_centre,
                            cell_left, is_message_colour)


def ink(shot, i):
    """Which pixels of cell i's inside are not its fill: the letter's shape."""
    left, top = cell_left(i) + 1, 33
    fill = shot.at(left + 1, top + 21)
    return [[shot.at(x, y) != fill for x in range(left, left + 15)] for y in range(top, top + 23)]


class WineAcceptance(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.app = WineProgram()
        print(f"start-up under Wine to the first frame: {cls.app.start_up:.2f} s", file=sys.stderr)

    @classmethod
    def tearDownClass(cls):
        cls.app.close()

    def keep(self, name):
        self.app.screenshot().save(SHOTS / f"windows-{name}.png")

    def enter(self, text, start=None, paste=False):
        if start is not None:
            self.app.click(*cell_centre(start))
        self.app.click(*ENTRY_BOX)
        if paste:
            self.app.paste_into_entry_box(text)
        else:
            self.app.type(text)
        self.app.click(*ENTER_BUTTON)

    def clear(self):
        self.app.click(*CLEAR_BUTTON)
        self.assertEqual(self.app.cell_colours(), [GREEN] * 25)

    def test_1_start_up(self):
        self.assertEqual(self.app.geometry(), (524, 345), "the client area")
        shot = self.app.screenshot()
        self.keep("start-up")
        samples = {
            "window background": ((4, 100), LAVENDER),
            "between cells 0 and 1": ((34, 44), LAVENDER),
            "title": ((90, 22), HEADING),
            "list heading": ((66, 92), HEADING),
            "entry heading": ((139, 92), HEADING),
            "button Въведи": ((142, 148), (128, 255, 128)),
            "button Чисти": ((342, 148), (255, 0, 0)),
        }
        for name, ((x, y), colour) in samples.items():
            with self.subTest(name):
                self.assertEqual(shot.at(x, y), colour)
        self.assertEqual(self.app.cell_colours(shot), [GREEN] * 25)

    def test_2_road_of_one_click(self):
        self.enter("ЗДРАВЕЙ СВЯТ", start=20)
        self.keep("road-of-one-click")
        colours = self.app.cell_colours()
        written = [20, 21, 22, 23, 24, 0, 1, 3, 4, 5, 6]
        self.assertTrue(is_message_colour(colours[20]), colours[20])
        for i in range(25):
            with self.subTest(cell=i):
                self.assertEqual(colours[i], colours[20] if i in written else GREEN)
        # ASCII next, at cell 7, where the start moved.
        self.enter("Hi!")
        after = self.app.cell_colours()
        self.assertTrue(is_message_colour(after[7]))
        self.assertEqual(after[7:10], [after[7]] * 3)
        self.assertEqual(after[10], GREEN)
        self.assertEqual(after[6], colours[6])
        self.clear()

    def test_3_typed_and_pasted_letters_are_the_same(self):
        # Wine turns the Bulgarian layout's keys into the letters a Windows
        # user types: their pictures match those of the same letters pasted.
        self.enter("ЖЮЯщ", start=0)
        self.enter("ЖЮЯщ", paste=True)
        self.keep("typed-and-pasted")
        shot = self.app.screenshot()
        for i in range(4):
            with self.subTest(letter="ЖЮЯщ"[i]):
                self.assertTrue(any(any(row) for row in ink(shot, i)), "a letter is shown")
                self.assertEqual(ink(shot, i), ink(shot, 4 + i))
        self.clear()

    def test_4_pasted_text_is_cut_at_25_characters(self):
        self.enter("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЮЯ", start=10, paste=True)
        self.keep("pasted-29")
        colours = self.app.cell_colours()
        self.assertTrue(is_message_colour(colours[0]))
        self.assertEqual(colours, [colours[0]] * 25)
        # 25 characters leave the start where it was.
        self.enter("Ю")
        after = self.app.cell_colours()
        self.assertNotEqual(after[10], colours[10])
        self.assertEqual(after[9], colours[9])
        self.assertEqual(after[11], colours[11])
        self.clear()

    def test_5_statement_refuses_typing_and_pasting(self):
        box = (18, 170, 478, 165)
        before = self.app.screenshot().region(*box)
        self.app.click(250, 250)
        self.app.type("Ж")
        self.app.paste("ЖЖЖ")
        self.app.key("Delete")
        # The caret may show where the click put it; the text does not change.
        after = self.app.screenshot().region(*box)
        changed = {x for y, row in enumerate(before) for x, colour in enumerate(row) if after[y][x] != colour}
        self.assertTrue(not changed or max(changed) - min(changed) <= 1, sorted(changed))


class WineEmojiOnAFreshStart(unittest.TestCase):
    """Joined emoji and flags, the first text a freshly started program is
    given: the first characters that fall back to Windows' emoji font."""

    def setUp(self):
        self.app = WineProgram()

    def tearDown(self):
        # Closing asks a program that runs to end with status 0.
        self.app.close(check=self.app.ended() is None)

    def test_pasted_joined_emoji_and_flags_are_shown(self):
        text = "\U0001F469\u200D\U0001F4BBи\U0001F1E7\U0001F1EC!"
        self.app.click(*cell_centre(0))
        self.app.click(*ENTRY_BOX)
        self.app.paste_into_entry_box(text)
        self.app.click(*ENTER_BUTTON)
        self.app.settle()
        if self.app.ended():
            self.fail(self.app.ended())
        shot = self.app.screenshot()
        shot.save(SHOTS / "windows-emoji-on-a-fresh-start.png")
        # Each joined emoji and each flag takes one cell, whole.
        colours = self.app.cell_colours(shot)
        self.assertTrue(is_message_colour(colours[0]), colours[0])
        self.assertEqual(colours, [colours[0]] * 4 + [GREEN] * 21)
        # Wine's GDI draws nothing from a colour font of bitmaps, so the
        # emoji's and the flag's cells show their colour alone (Windows' own
        # emoji font has outlines); the letters beside them are drawn.
        for i, character in ((1, "и"), (3, "!")):
            with self.subTest(character):
                self.assertTrue(any(any(row) for row in ink(shot, i)), "the cell shows its character")


if __name__ == "__main__":
    unittest.main(verbosity=2)
