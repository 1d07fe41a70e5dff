#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The Windows program's frame under Wine: fixed, with a close button only.
Once as Wine draws it itself (its "Decorated" setting off), from a picture of
the frame, closing the program with that button; once as Wine asks an X
window manager to draw it, from the hints it gives."""

import subprocess
import unittest

from wine_program import SHOTS, WineProgram

WINE_DRAWS_THE_FRAME = {r"HKEY_CURRENT_USER\Software\Wine\X11 Driver": {"Decorated": "N"}}
# Wine's default look: the caption's colour and the face of its buttons.
CAPTION_COLOUR = (50, 150, 250)
BUTTON_FACE = (245, 245, 245)
# Wine's width of a fixed dialog frame (SM_CXFIXEDFRAME); a resizing frame
# (SM_CXSIZEFRAME) is 4.
FIXED_FRAME = 3
# Motif window manager hints: functions and decorations.
MOVE, CLOSE = 0x4, 0x20
BORDER, RESIZE_HANDLES, TITLE, MENU, MINIMISE_BUTTON, MAXIMISE_BUTTON = 0x2, 0x4, 0x8, 0x10, 0x20, 0x40


def motif_hints(app):
    text = subprocess.run(["xprop", "-id", app.window, "_MOTIF_WM_HINTS"], env=app.session.env,
                          capture_output=True, text=True, check=True, timeout=30).stdout
    flags, functions, decorations = (int(value, 16) for value in text.split("=")[1].split(",")[:3])
    return flags, functions, decorations


def caption_buttons(shot, caption_bottom):
    """The caption's buttons, left to right, as (left, right) column ranges:
    columns with a stretch of button face, a gap of a glyph's width allowed."""
    columns = [x for x in range(FIXED_FRAME, shot.width - FIXED_FRAME)
               if sum(shot.at(x, y) == BUTTON_FACE for y in range(FIXED_FRAME, caption_bottom)) >= 8]
    buttons = []
    for x in columns:
        if buttons and x - buttons[-1][1] <= 3:
            buttons[-1][1] = x
        else:
            buttons.append([x, x])
    return [tuple(button) for button in buttons]


class FrameDrawnByWine(unittest.TestCase):
    def setUp(self):
        self.app = WineProgram(registry=WINE_DRAWS_THE_FRAME)
        self.addCleanup(self.app.close)

    def test_fixed_frame_with_a_close_button_only(self):
        width, height = self.app.geometry()
        left, top = self.app.client
        self.assertEqual(left, FIXED_FRAME, "a fixed frame, no resizing border")
        self.assertEqual(width, 524 + 2 * FIXED_FRAME)
        shot = self.app.frame_screenshot()
        shot.save(SHOTS / "windows-frame.png")
        self.assertEqual(shot.at(width // 2, FIXED_FRAME + 1), CAPTION_COLOUR, "the caption")
        buttons = caption_buttons(shot, top)
        self.assertEqual(len(buttons), 1, buttons)
        right = buttons[0][1]
        self.assertGreater(right, width - FIXED_FRAME - 6, "the close button at the caption's right end")
        _, functions, _ = motif_hints(self.app)
        self.assertEqual(functions, MOVE | CLOSE)

    def test_close_button_ends_the_program(self):
        shot = self.app.frame_screenshot()
        (left, right), = caption_buttons(shot, self.app.client[1])
        origin = self.app.driver.origin(self.app.x_window)
        self.app.driver.click(origin[0] + (left + right) // 2, origin[1] + self.app.client[1] // 2)
        self.app.driver.flush()
        self.assertEqual(self.app.process.wait(timeout=30), 0)


class FrameForAWindowManager(unittest.TestCase):
    def test_hints(self):
        app = WineProgram()
        self.addCleanup(app.close)
        self.assertEqual(app.geometry(), (524, 345), "the client area alone")
        _, functions, decorations = motif_hints(app)
        self.assertEqual(functions, MOVE | CLOSE)
        self.assertEqual(decorations & (RESIZE_HANDLES | MINIMISE_BUTTON | MAXIMISE_BUTTON), 0)
        self.assertEqual(decorations & (BORDER | TITLE | MENU), BORDER | TITLE | MENU)
        hints = subprocess.run(["xprop", "-id", app.window, "WM_NORMAL_HINTS"], env=app.session.env,
                               capture_output=True, text=True, check=True, timeout=30).stdout
        self.assertIn("minimum size: 524 by 345", hints)
        self.assertIn("maximum size: 524 by 345", hints)


if __name__ == "__main__":
    unittest.main(verbosity=2)
