#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Soak: 10,000 random user actions on the real program in a real X window.
Every hundred actions, before every paste and at the end, the program is
alive, its row consistent with what the actions since the last look can have
done, and its memory no more than 1 MiB above what it was after the first
hundred actions.

The actions go out through XTEST on one connection, with no pause between
them: X hands them to the program in order. Only where the next step needs
the program to have caught up does the test wait, for a marker: it scrolls
the task statement, which no random action touches, one notch down or up and
waits for the statement's known picture. The program handles events in order
and paints everything dirty in one pass, so once the marker shows, so does
the effect of every earlier action."""

import collections
import os
import pathlib
import random
import time
import unittest

from support.design import CLEAR_BUTTON, ENTER_BUTTON, ENTRY_BOX, GREEN, cell_centre, cell_left
from support.processes import wait_until
from support.x11 import XServer
from support.program import Program
from support.xtest_driver import ClipboardOwner, XTestDriver

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
ACTIONS = int(os.environ.get("PIMAROK_SOAK_ACTIONS", "10000"))
SEED = int(os.environ.get("PIMAROK_SOAK_SEED", "20261218"))
# Typed keys, as X keysym names. Cyrillic comes from the keymap's second
# group (us,bg), which the driver locks as a person switches layouts; no
# keycode is ever remapped.
CYRILLIC = ("a be ve ghe de ie zhe ze i shorti ka el em en o pe er es te u ef ha tse che sha shcha "
            "hardsign softsign yu ya").split()
KEYS = [f"Cyrillic_{name}" for name in CYRILLIC] + list("0123456789") + [
    "space", "space", "period", "comma", "exclam", "question"]
LETTERS = "абвгдежзийклмнопрстуфхцчшщъьюя0123456789 .,!?"
LIST_ENTRIES = [(90, 105), (90, 124), (90, 143)]
LIST_KEYS = ["Up", "Down", "Page_Up", "Page_Down", "Home", "End"]
LOOK_EVERY = 100
# The task statement box, and a point inside it for the marker's wheel.
STATEMENT = (18, 170, 478, 165)
STATEMENT_POINT = (250, 250)
# The row of cells, with their borders: 25 pixels high from the cells' top.
ROW_TOP, ROW_HEIGHT, WINDOW_WIDTH = 32, 25, 524
WAIT = 60.0  # seconds; generous, for a machine under load


# Where the statement's caret blinks while the statement has the focus, in
# the statement's picture: columns and rows.
CARET_COLUMNS, CARET_ROWS = range(1, 7), range(1, 24)


def beside_caret(picture):
    """The statement's picture (4 bytes a pixel) without the caret's place."""
    row = 4 * STATEMENT[2]
    kept = bytearray(picture)
    for y in CARET_ROWS:
        kept[row * y + 4 * CARET_COLUMNS.start:row * y + 4 * CARET_COLUMNS.stop] = bytes(4 * len(CARET_COLUMNS))
    return bytes(kept)


def resident_kib(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError("no VmRSS")


class Cell:
    """One cell as the screen shows it: the pixels inside its border, and its
    background, the colour most of them have (a glyph's descender can reach
    any single place near the bottom)."""

    def __init__(self, row, i):
        left = 4 * (cell_left(i) + 1)
        self.inside = b"".join(row[4 * WINDOW_WIDTH * y + left:4 * WINDOW_WIDTH * y + left + 4 * 15]
                               for y in range(1, ROW_HEIGHT - 1))
        pixels = [self.inside[at:at + 3] for at in range(0, len(self.inside), 4)]
        blue, green, red = collections.Counter(pixels).most_common(1)[0][0]
        self.colour = (red, green, blue)
        self._pixels = pixels

    def empty(self):
        return self.colour == GREEN and all(p == b"\x00\xff\x00" for p in self._pixels)

    def written(self):
        """A message colour, and a glyph on it: every written character is
        visible, since the entry box turns tabs and line breaks into spaces
        and a space writes nothing. The glyph is black and the background's
        components are at least 50, so its core stands 40 or more apart."""
        background = self.colour[::-1]
        return (self.colour != GREEN and all(50 <= c <= 150 for c in self.colour)
                and any(max(abs(a - b) for a, b in zip(p, background)) >= 40 for p in self._pixels))

    def __eq__(self, other):
        return self.inside == other.inside


class Soak(unittest.TestCase):
    def setUp(self):
        server = XServer()
        self.addCleanup(server.close)
        self.app = Program(server, PROGRAM)
        self.addCleanup(self.app.close)
        self.driver = XTestDriver(server.display)
        self.addCleanup(self.driver.close)
        self.clipboard = ClipboardOwner(server.display)
        self.addCleanup(self.clipboard.close)
        self.window = self.driver.window(self.app.window)
        self.origin = self.driver.origin(self.window)
        self.looks = 0
        # The statement has the focus at start, and its caret blinks in the
        # pictures the marker is made of; no action gives the focus back.
        self.click(*ENTRY_BOX)
        self.driver.flush()
        self._learn_marker()

    # -- the person's hands ---------------------------------------------------

    def click(self, x, y):
        self.driver.click(self.origin[0] + x, self.origin[1] + y)

    def statement(self):
        return self.driver.picture(self.window, *STATEMENT)

    def row(self):
        picture = self.driver.picture(self.window, 0, ROW_TOP, WINDOW_WIDTH, ROW_HEIGHT)
        return [Cell(picture, i) for i in range(25)]

    def wheel(self, down):
        self.driver.wheel(self.origin[0] + STATEMENT_POINT[0], self.origin[1] + STATEMENT_POINT[1], down)
        self.driver.flush()

    def _learn_marker(self):
        """The statement's two pictures, one notch down and back at the top,
        without the caret: the wheel comes after the click that took the
        focus from the statement, so the pictures it scrolls show none. The
        top one is known beside the caret's place before the click is
        handled; the one down is taken once two readings agree."""
        first = beside_caret(self.statement())
        self.wheel(down=True)
        wait_until(lambda: beside_caret(self.statement()) != first, WAIT, "the statement to scroll", pause=0.001)
        readings = [self.statement()]

        def agree():
            readings.append(self.statement())
            return readings[-1] == readings[-2]

        wait_until(agree, WAIT, "the statement to stand still", pause=0)
        self.wheel(down=False)

        def back_at_the_top():
            shown = self.statement()
            return beside_caret(shown) == first and shown

        top = wait_until(back_at_the_top, WAIT, "the statement back at the top", pause=0.001)
        self.marker_pictures = {False: top, True: readings[-1]}
        self.marker_down = False

    def catch_up(self):
        """Waits until the program has handled and painted every action sent so far."""
        self.marker_down = not self.marker_down
        self.wheel(self.marker_down)
        expected = self.marker_pictures[self.marker_down]
        wait_until(lambda: self.statement() == expected or not self.app.alive(), WAIT, "the program to catch up", pause=0.001)
        self.assertTrue(self.app.alive(), "the program ended")
        # One paint pass may reach the server as several images: read the
        # row until two readings agree.
        readings = [self.row()]

        def agree():
            readings.append(self.row())
            return readings[-1] == readings[-2]

        wait_until(agree, WAIT, "the row to stand still", pause=0)
        return readings[-1]

    def test_ten_thousand_random_actions(self):
        chooser = random.Random(SEED)
        # What the actions since the last look can have changed.
        shown = self.row()
        self.assertTrue(all(cell.empty() for cell in shown))
        enters = 0          # clicks on "Въведи" since the last look
        cleared = False     # a click on "Чисти" since the last look
        enters_after_clear = 0
        pastes_since_look = 0
        texts_given = 0
        baseline = None
        peak_growth = 0

        def look(action):
            nonlocal shown, enters, cleared, enters_after_clear, pastes_since_look, texts_given, peak_growth
            row = self.catch_up()
            self.looks += 1
            context = f"after action {action + 1}"
            for i, cell in enumerate(row):
                self.assertTrue(cell.empty() or cell.written(), f"{context}: cell {i} shows {cell.colour}")
            if cleared:
                # Only messages entered after the clear can have written cells.
                colours = {cell.colour for cell in row if not cell.empty()}
                self.assertLessEqual(len(colours), enters_after_clear, f"{context}: {colours}")
            else:
                # Nothing but a clear empties a cell; each message brings one colour.
                for i, (before, now) in enumerate(zip(shown, row)):
                    self.assertTrue(before.empty() or now.written(), f"{context}: cell {i} was emptied")
                colours = {now.colour for before, now in zip(shown, row) if now != before}
                self.assertLessEqual(len(colours), enters, f"{context}: cells changed to {colours}")
            # Every paste asked for the clipboard's text.
            self.assertGreaterEqual(self.clipboard.texts_given - texts_given, pastes_since_look, context)
            self.assertFalse(self.clipboard.lost, "someone took the clipboard")
            shown, enters, cleared, enters_after_clear, pastes_since_look = row, 0, False, 0, 0
            texts_given = self.clipboard.texts_given
            if baseline is not None:
                growth = resident_kib(self.app.process.pid) - baseline
                peak_growth = max(peak_growth, growth)
                self.assertLessEqual(growth, 1024, f"{context}: resident memory grew by {growth} KiB")

        started = time.monotonic()
        for action in range(ACTIONS):
            kind = chooser.choices(["cell", "list click", "list key", "type", "paste", "enter", "clear"],
                                   weights=[30, 8, 10, 27, 2, 16, 7])[0]
            if kind == "cell":
                self.click(*cell_centre(chooser.randrange(25)))
            elif kind == "list click":
                self.click(*chooser.choice(LIST_ENTRIES))
            elif kind == "list key":
                self.click(*chooser.choice(LIST_ENTRIES))
                self.driver.key(chooser.choice(LIST_KEYS))
            elif kind == "type":
                self.click(*ENTRY_BOX)
                for _ in range(chooser.randint(1, 4)):
                    self.driver.key(chooser.choice(KEYS))
            elif kind == "paste":
                # The clipboard's text may change only once the last paste has taken it.
                look(action - 1)
                self.clipboard.set_text("".join(chooser.choice(LETTERS + "\n\t")
                                                for _ in range(chooser.randint(1, 40))))
                self.click(*ENTRY_BOX)
                self.driver.key("ctrl+v")
                pastes_since_look += 1
            elif kind == "enter":
                self.click(*ENTER_BUTTON)
                enters += 1
                enters_after_clear += 1
            else:
                self.click(*CLEAR_BUTTON)
                cleared = True
                enters_after_clear = 0
            if action == min(99, ACTIONS - 1):
                look(action)
                baseline = resident_kib(self.app.process.pid)
            elif (action + 1) % LOOK_EVERY == 0 or action + 1 == ACTIONS:
                look(action)

        elapsed = time.monotonic() - started
        print(f"{ACTIONS} actions and {self.looks} looks in {elapsed:.1f} s, "
              f"{1000 * elapsed / ACTIONS:.2f} ms an action")
        self.assertTrue(self.app.alive())
        grown = resident_kib(self.app.process.pid) - baseline
        print(f"resident memory after 100 actions {baseline} KiB, after {ACTIONS}: {grown:+d} KiB "
              f"(highest {peak_growth:+d} KiB over {self.looks} looks)")
        self.assertLessEqual(grown, 1024)

        # Still answering as at start-up.
        self.click(*CLEAR_BUTTON)
        self.assertTrue(all(cell.empty() for cell in self.catch_up()))
        self.click(*ENTRY_BOX)
        self.driver.key("Cyrillic_O")
        self.driver.key("Cyrillic_KA")
        self.click(*ENTER_BUTTON)
        row = self.catch_up()
        self.assertTrue(row[0].written() and row[1].written())
        self.assertEqual(row[0].colour, row[1].colour)
        self.assertNotEqual(row[0].inside, row[1].inside)  # two different letters
        self.assertTrue(all(cell.empty() for cell in row[2:]))


if __name__ == "__main__":
    unittest.main(verbosity=2)
