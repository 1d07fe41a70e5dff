#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The window at the scales desktops use, from real screenshots: the row of
cells on whole device pixels with even gaps and even borders, the headings and
buttons in their places, every character whole inside its cell, and clicks at
a cell's very edge landing on that cell.

Each scale runs in an X server of its own, all at once; the checks then read
the pictures they took."""

import math
import os
import pathlib
import unittest

from support.design import BLACK, BUTTONS, CELL_TWIPS, ENTRY_BOX, GREEN, HEADING, HEADINGS, LAVENDER, to_device
from support.processes import run
from support.screens import border_width, box_faults, edge, find_cells, run_length
from support.x11 import XServer
from support.program import Program, Sessions

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
SHOTS = pathlib.Path(os.environ.get("PIMAROK_SHOTS", "build/acceptance"))


# name: (scale the window is drawn at, environment, X resources)
SCALES = {
    "1": (1, {}, None),
    "1.25": (1.25, {"QT_SCALE_FACTOR": "1.25"}, None),
    "1.5": (1.5, {"QT_SCALE_FACTOR": "1.5"}, None),
    "1.75": (1.75, {"QT_SCALE_FACTOR": "1.75"}, None),
    "2": (2, {"QT_SCALE_FACTOR": "2"}, None),
    "Xft.dpi 144": (1.5, {}, "Xft.dpi:\t144\n"),
}

BULGARIAN = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ"
# Everything a Bulgarian keyboard types besides letters, an emoji, and letters
# with a combining accent (the widest letter among them).
CHARACTERS = ([*BULGARIAN, *BULGARIAN.lower(), *"0123456789", *"!\"№;%:?*()_+-=,./\\|§€@#$^&[]{}<>'~`„“«»—",
               "\U0001F600", "а\u0301", "Ю\u0301", "ѝ"])
MESSAGES = [CHARACTERS[i:i + 25] for i in range(0, len(CHARACTERS), 25)]

class Session:
    """One scale: the program started once, the pictures and facts the checks need."""

    def __init__(self, name):
        self.name = name
        self.scale, extra_env, resources = SCALES[name]
        self.server = XServer()
        try:
            if resources:
                run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", resources,
                    env=self.server.env)
            self.app = Program(self.server, PROGRAM, extra_env, self.scale)
            try:
                self.act()
            finally:
                self.printed = self.app.close()
        finally:
            self.server.close()

    def click_device(self, x, y):
        self.app.xdotool("mousemove", "--window", self.app.window, str(x), str(y), "click", "--delay", "10", "1")

    def message(self, text):
        self.app.click(*ENTRY_BOX)
        self.app.paste(text)
        self.app.press_enter()

    def act(self):
        self.start = self.app.screenshot()
        self.start.save(SHOTS / f"scaling-{self.name.replace(' ', '-')}.png")
        self.cells = find_cells(self.start, self.scale)
        middle = int(to_device(667, self.scale))
        # A click on the last device pixel of cell 3 (its bottom right corner,
        # on its last column and row), then in the gap between cells 10 and
        # 11, then on the first pixel of cell 20 (its top left corner).
        self.click_device(self.cells[3][1] - 1, self.cells[3][3] - 1)
        self.message("Ж")
        self.after_right_edge = self.app.cell_colours()
        self.click_device((self.cells[10][1] + self.cells[11][0]) // 2, middle)
        self.message("ЖЖ")
        self.after_gap = self.app.cell_colours()
        self.click_device(self.cells[20][0], self.cells[20][2])
        self.message("Ж")
        self.after_left_edge = self.app.cell_colours()
        # Every message of 25 characters starts at cell 0 and leaves the start there.
        self.app.click_cell(0)
        self.letters = []
        for text in MESSAGES:
            self.message("".join(text))
            self.letters.append((text, self.app.screenshot()))


def ink_inside(shot, box, border):
    left, right, top, bottom = box
    fill = shot.at(left + border, bottom - border - 1)
    return sum(shot.at(x, y) != fill for y in range(top + border, bottom - border)
               for x in range(left + border, right - border))


# The window's size in device pixels on the screen of scale 1.5.
MOVED_SIZE = (786, 518)


class MovedSession:
    """The window started on a monitor of scale 1 and moved onto one of 1.5,
    with wide letters in its first cells."""

    name = "moved from 1 to 1.5"
    scale = 1.5
    text = "ЩЮШЖМ😀Ю\u0301"

    def __init__(self):
        self.server = XServer(width=2560, height=1024)
        try:
            run("xrandr", "--setmonitor", "left", "1280/338x1024/270+0+0", "screen", env=self.server.env)
            run("xrandr", "--setmonitor", "right", "1280/338x1024/270+1280+0", "none", env=self.server.env)
            self.app = Program(self.server, PROGRAM, {"QT_SCREEN_SCALE_FACTORS": "left=1;right=1.5"}, 1)
            try:
                self.app.click(*ENTRY_BOX)
                self.app.paste(self.text)
                self.app.press_enter()
                self.app.xdotool("windowmove", self.app.window, "1400", "50")
                self.app.scale = self.scale
                # Drawn anew at the new scale: cell 10 and the last cell, empty,
                # are where the window's background was, or beyond its edge,
                # at scale 1.
                self.shot = self.app.picture_when(
                    lambda shot: all(self.app.cell_colour(i, shot) == GREEN for i in (10, 24)),
                    what="the window drawn at scale 1.5")
                self.shot.save(SHOTS / "scaling-moved.png")
            finally:
                self.app.close()
        finally:
            self.server.close()


class Scaling(Sessions, unittest.TestCase):
    names = SCALES
    session = Session
    others = {"moved": MovedSession}

    def test_cells_on_their_designed_places(self):
        for name, session in self.sessions.items():
            with self.subTest(scale=name):
                s = session.scale
                self.assertEqual(len(session.cells), 25, session.cells)
                for i, (box, (left, top, width, height)) in enumerate(zip(session.cells, CELL_TWIPS)):
                    designed = (to_device(left, s), to_device(left + width, s), to_device(top, s), to_device(top + height, s))
                    for found, wanted in zip(box, designed):
                        self.assertLessEqual(abs(found - wanted), 1, f"cell {i}: {box} against {designed}")

    def test_even_gaps(self):
        for name, session in self.sessions.items():
            with self.subTest(scale=name):
                cells = session.cells
                gaps = [cells[i + 1][0] - cells[i][1] for i in range(24)]
                self.assertLessEqual(max(gaps) - min(gaps), 1, gaps)
                self.assertLessEqual(abs(sum(gaps) / 24 - to_device(40, session.scale)), 0.5, gaps)

    def test_borders_even_and_nothing_outside(self):
        for name, session in self.sessions.items():
            with self.subTest(scale=name):
                border = border_width(session.scale)
                for i, box in enumerate(session.cells):
                    left, right, top, bottom = box
                    middle_y, middle_x = (top + bottom) // 2, (left + right) // 2
                    row = [session.start.at(x, middle_y) for x in range(left, right)]
                    column = [session.start.at(middle_x, y) for y in range(top, bottom)]
                    sides = (run_length(row, BLACK), run_length(row[::-1], BLACK), run_length(column, BLACK),
                             run_length(column[::-1], BLACK))
                    self.assertEqual(sides, (border,) * 4, f"cell {i}: left, right, top, bottom")
                    self.assertEqual(box_faults(session.start, box, border, GREEN), [], f"cell {i}")

    def test_headings_and_buttons_in_place_and_sharp(self):
        for name, session in self.sessions.items():
            with self.subTest(scale=name):
                s, shot = session.scale, session.start
                for name, (left, top, width, height) in HEADINGS.items():
                    # Just below the top edge, above the text, and down a column
                    # just inside the left edge, beside it.
                    y = math.ceil(to_device(top, s))
                    x = math.ceil(to_device(left, s)) + 1
                    row = [shot.at(i, y) for i in range(shot.width)]
                    column = [shot.at(x, i) for i in range(shot.height)]
                    first, last = row.index(HEADING, int(to_device(left, s)) - 3), None
                    last = first + run_length(row[first:], HEADING)
                    self.assertLessEqual(abs(first - to_device(left, s)), 1, name)
                    self.assertLessEqual(abs(last - to_device(left + width, s)), 1, name)
                    self.assertEqual((row[first - 1], row[last]), (LAVENDER, LAVENDER), f"{name}: a blurred side")
                    upper = column.index(HEADING, max(0, int(to_device(top, s)) - 3))
                    self.assertLessEqual(abs(upper - to_device(top, s)), 1, name)
                    if upper > 0:
                        self.assertEqual(column[upper - 1], LAVENDER, f"{name}: a blurred top")
                    if name == "title":
                        lower = upper + run_length(column[upper:], HEADING)
                        self.assertLessEqual(abs(lower - to_device(top + height, s)), 1, name)
                        self.assertEqual(column[lower], LAVENDER, f"{name}: a blurred bottom")
                for name, ((left, top, width, height), face) in BUTTONS.items():
                    # Across the middle, and down a column left of the text.
                    y = int(to_device(top + height / 2, s))
                    x = int(to_device(left + width / 8, s))
                    row = [shot.at(i, y) for i in range(shot.width)]
                    column = [shot.at(x, i) for i in range(shot.height)]
                    found = (edge(row, int(to_device(left, s)) - 3, 1), edge(row, int(to_device(left + width, s)) + 2, -1) + 1,
                             edge(column, int(to_device(top, s)) - 3, 1),
                             edge(column, int(to_device(top + height, s)) + 2, -1) + 1)
                    designed = (to_device(left, s), to_device(left + width, s), to_device(top, s), to_device(top + height, s))
                    for f, d in zip(found, designed):
                        self.assertLessEqual(abs(f - d), 1, f"{name}: {found} against {designed}")
                    self.assertEqual(shot.at(int(to_device(left + 300, s)), y), face, name)

    def test_clicks_at_a_cells_edge(self):
        for name, session in self.sessions.items():
            with self.subTest(scale=name):
                coloured = [i for i, c in enumerate(session.after_right_edge) if c != GREEN]
                self.assertEqual(coloured, [3], "a click on cell 3's last pixel")
                # The click in the gap changed nothing: the start stayed after cell 3.
                newly = [i for i, c in enumerate(session.after_gap) if c != session.after_right_edge[i]]
                self.assertEqual(newly, [4, 5], "a click in the gap between cells 10 and 11")
                newly = [i for i, c in enumerate(session.after_left_edge) if c != session.after_gap[i]]
                self.assertEqual(newly, [20], "a click on cell 20's first pixel")

    def test_every_character_whole(self):
        for name, session in self.sessions.items():
            with self.subTest(scale=name):
                border = border_width(session.scale)
                for text, shot in session.letters:
                    for i, character in enumerate(text):
                        with self.subTest(character=character):
                            box = session.cells[i]
                            faults = box_faults(shot, box, border)
                            self.assertEqual(faults[:5], [], f"{character!r} in cell {i}: {len(faults)} pixels wrong")
                            self.assertGreater(ink_inside(shot, box, border), 1, "no glyph")

    def test_moved_to_a_screen_of_another_scale(self):
        """The window keeps its logical size on the new screen: the whole row
        is in the picture, in the new screen's device pixels."""
        moved = self.moved
        self.assertEqual((moved.shot.width, moved.shot.height), MOVED_SIZE)
        cells = find_cells(moved.shot, moved.scale)
        self.assertEqual(len(cells), 25, cells)
        for i, box in enumerate(cells):
            left, top, width, height = CELL_TWIPS[i]
            designed = (to_device(left, moved.scale), to_device(left + width, moved.scale), to_device(top, moved.scale),
                        to_device(top + height, moved.scale))
            for found, wanted in zip(box, designed):
                self.assertLessEqual(abs(found - wanted), 1, f"cell {i}: {box} against {designed}")
            faults = box_faults(moved.shot, box, border_width(moved.scale))
            self.assertEqual(faults[:5], [], f"cell {i}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
