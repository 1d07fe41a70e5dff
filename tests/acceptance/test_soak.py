#!/usr/bin/env python3
"""Soak: 10,000 random user actions on the real program in a real X window.
Afterwards the program is alive, its row consistent, and its memory no more
than 1 MiB above what it was after the first hundred actions."""

import os
import pathlib
import random
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from xsession import CLEAR_BUTTON, ENTER_BUTTON, ENTRY_BOX, Program, XServer, cell_centre  # noqa: E402

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
ACTIONS = int(os.environ.get("PIMAROK_SOAK_ACTIONS", "10000"))
SEED = int(os.environ.get("PIMAROK_SOAK_SEED", "20261218"))
GREEN = (0, 255, 0)
# Typed keys, as X keysym names: xdotool's `key` costs a few milliseconds a
# key, its `type` some 200 ms a call. Cyrillic comes from the keymap's second
# group (us,bg), so no keycode is ever remapped.
CYRILLIC = ("a be ve ghe de ie zhe ze i shorti ka el em en o pe er es te u ef ha tse che sha shcha "
            "hardsign softsign yu ya").split()
KEYS = [f"Cyrillic_{name}" for name in CYRILLIC] + list("0123456789") + [
    "space", "space", "period", "comma", "exclam", "question"]
LETTERS = "абвгдежзийклмнопрстуфхцчшщъьюя0123456789 .,!?"
LIST_ENTRIES = [(90, 105), (90, 124), (90, 143)]
LIST_KEYS = ["Up", "Down", "Page_Up", "Page_Down", "Home", "End"]


def resident_kib(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise RuntimeError("no VmRSS")


class Soak(unittest.TestCase):
    def test_ten_thousand_random_actions(self):
        server = XServer()
        self.addCleanup(server.close)
        app = Program(server, PROGRAM)
        self.addCleanup(app.close)
        chooser = random.Random(SEED)

        batch = []

        def flush():
            if batch:
                app.xdotool(*batch)
                batch.clear()
            app.settle()

        def click(x, y):
            # xdotool waits 100 ms after each click unless told otherwise.
            batch.extend(["mousemove", "--window", app.window, str(x), str(y), "click", "--delay", "10", "1"])

        baseline = None
        for action in range(ACTIONS):
            kind = chooser.choices(["cell", "list click", "list key", "type", "paste", "enter", "clear"],
                                   weights=[30, 8, 10, 27, 2, 16, 7])[0]
            if kind == "cell":
                click(*cell_centre(chooser.randrange(25)))
            elif kind == "list click":
                click(*chooser.choice(LIST_ENTRIES))
            elif kind == "list key":
                click(*chooser.choice(LIST_ENTRIES))
                batch.extend(["key", chooser.choice(LIST_KEYS)])
            elif kind == "type":
                click(*ENTRY_BOX)
                batch.extend(["key", "--delay", "30"])
                batch.extend(chooser.choice(KEYS) for _ in range(chooser.randint(1, 4)))
            elif kind == "paste":
                flush()
                app.click(*ENTRY_BOX)
                app.paste("".join(chooser.choice(LETTERS + "\n\t") for _ in range(chooser.randint(1, 40))))
            elif kind == "enter":
                click(*ENTER_BUTTON)
            else:
                click(*CLEAR_BUTTON)
            if len(batch) > 120:
                flush()
            if action == 99:
                flush()
                baseline = resident_kib(app.process.pid)
        flush()

        self.assertTrue(app.alive())
        grown = resident_kib(app.process.pid) - baseline
        print(f"resident memory after 100 actions {baseline} KiB, after {ACTIONS}: {grown:+d} KiB")
        self.assertLessEqual(grown, 1024)

        for i, colour in enumerate(app.cell_colours()):
            with self.subTest(cell=i):
                self.assertTrue(colour == GREEN or all(50 <= c <= 150 for c in colour), colour)

        # Still answering as at start-up.
        app.click(*CLEAR_BUTTON)
        self.assertEqual(app.cell_colours(), [GREEN] * 25)
        app.enter_message("ОК")
        colours = app.cell_colours()
        self.assertNotEqual(colours[0], GREEN)
        self.assertEqual(colours[0], colours[1])
        self.assertEqual(colours[2:], [GREEN] * 23)


if __name__ == "__main__":
    unittest.main(verbosity=2)
