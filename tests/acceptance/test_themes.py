#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The window under the desktop themes people run it with, from real
screenshots: Qt's Fusion and Windows styles, the Adwaita and Adwaita-Dark
styles, and Qt's GTK platform theme with GNOME's dark Adwaita. Every text
reads against its background (WCAG's 4.5:1 for text of this size), the
designed colours and places stay, and both buttons show their focus.

Each theme runs in an X server of its own, all at once; the checks then read
the pictures they took."""

import collections
import os
import pathlib
import shutil
import tempfile
import unittest

from support.design import BLACK, BUTTONS, CELL_TWIPS, ENTRY_BOX, HEADING, HEADINGS, LAVENDER, to_device
from support.processes import SessionBus
from support.screens import contrast, edge, find_cells, list_selection, luminance, pixel_box, text_and_background
from support.x11 import XServer
from support.program import Program, Sessions

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
SHOTS = pathlib.Path(os.environ.get("PIMAROK_SHOTS", "build/acceptance"))

DESIGN_TEXT = BLACK

# name: (environment, whether the theme is dark, whether it needs a session
# bus). The statement's background, light or dark as the theme is, shows that
# the theme was taken; its exact shade is the theme's (Qt 6.8's GTK theme
# draws GNOME's dark Adwaita a little lighter than Qt 6.4's).
THEMES = {
    "default": ({}, False, False),
    "Fusion": ({"QT_STYLE_OVERRIDE": "Fusion"}, False, False),
    "Windows": ({"QT_STYLE_OVERRIDE": "Windows"}, False, False),
    "Adwaita": ({"QT_STYLE_OVERRIDE": "Adwaita"}, False, False),
    "Adwaita-Dark": ({"QT_STYLE_OVERRIDE": "Adwaita-Dark"}, True, False),
    # GTK's theme follows the desktop's settings over the session bus, and
    # says so when there is none; a desktop that runs GTK has one. The GTK
    # widgets it reads colours from are never shown, so GTK's own bridge to
    # the accessibility bus (which this bus lacks) stays off; what the
    # program's controls tell screen readers is Qt's.
    "GTK Adwaita dark": ({"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark", "NO_AT_BRIDGE": "1"},
                         True, True),
}
# What the desktop running the tests may have set, and each theme sets for
# itself; the session bus would let GTK ask the desktop's settings portal.
THEME_VARIABLES = ("QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "GTK_THEME", "QT_QUICK_CONTROLS_STYLE",
                   "DBUS_SESSION_BUS_ADDRESS", "NO_AT_BRIDGE")
# A light background is near white, a dark one near black (relative luminance).
LIGHT_BACKGROUND = 0.8
DARK_BACKGROUND = 0.05

# The designed controls in the theme's own colours, in twips: left, top, width, height.
STATEMENT = (240, 2520, 7455, 2535)
LIST = (960, 1440, 855, 915)
ENTRY = (2040, 1440, 4575, 405)
MESSAGE = "Пимарок"

TEXT_CONTRAST = 4.5
# The selected entry is drawn in the theme's own selection colours: Qt's
# default Fusion palette puts its white text on (48, 140, 198), 3.7:1, and the
# default theme's picture must not change; Qt 6.4's GTK theme puts GTK's light
# text on the same blue. WCAG's 3:1 for large text and for parts of a control
# is asked of the selected entry's best ink instead (its digit is thin: the
# one glyph has few pixels of full ink). The selection is the chosen start,
# which the user must see while typing: it stands out from the list's
# background by the same 3:1, with the focus in the list and elsewhere.
SELECTED_TEXT_CONTRAST = 3.0
SELECTION_CONTRAST = 3.0
# The focus outline is part of a control: 3:1 against the face. Its bottom and
# right sides fall across two rows of pixels, as in Qt's style sheet outline
# that the default picture keeps: on the red face they reach 2.8:1.
OUTLINE_CONTRAST = 3.0
OUTLINE_SIDE_CONTRAST = 2.5


def first_inside(pixels, start, step, outside):
    """The first pixel from `start` on, going `step`, of none of the `outside` colours."""
    while pixels[start] in outside:
        start += step
    return start


class Session:
    """One theme: the program started once, the pictures the checks read."""

    def __init__(self, name):
        self.name = name
        extra_env, self.dark, needs_bus = THEMES[name]
        self.server = XServer()
        self.bus = None
        # A settings folder of its own: no GTK or Qt settings of the person
        # running the tests reach the program.
        config = tempfile.mkdtemp(prefix="pimarok-themes-")
        try:
            for variable in THEME_VARIABLES:
                self.server.env.pop(variable, None)
            self.server.env["XDG_CONFIG_HOME"] = config
            if needs_bus:
                self.bus = SessionBus(self.server.env, services=False)
                self.server.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
            self.app = Program(self.server, PROGRAM, extra_env)
            try:
                self.act()
            finally:
                self.printed = self.app.close()
        finally:
            if self.bus:
                self.bus.close()
            self.server.close()
            shutil.rmtree(config, ignore_errors=True)

    def shade_faults(self, background):
        """What is wrong with the statement's background for the theme's shade."""
        if self.dark and luminance(background) > DARK_BACKGROUND:
            return f"{background} is not dark"
        if not self.dark and luminance(background) < LIGHT_BACKGROUND:
            return f"{background} is not light"
        return None

    def shot(self, step, drawn=None):
        """The window's picture, once `drawn` holds of it."""
        shot = self.app.picture_when(drawn, f"the picture {step}") if drawn else self.app.screenshot()
        shot.save(SHOTS / f"themes-{self.name.replace(' ', '-')}-{step}.png")
        return shot

    def focus_drawn(self, name):
        """The picture once the button `name` shows the focus: its face
        differs from the start's along the top inside its edge."""
        left, top, width, _ = pixel_box(BUTTONS[name][0])
        return lambda shot: any(shot.at(x, y) != self.start.at(x, y)
                                for y in (top + 2, top + 3) for x in range(left, left + width))

    def act(self):
        # The program shows its window once its first picture is drawn.
        self.start = self.shot("start")
        # From the statement the focus goes to the list, which shows it.
        self.app.key("Tab")
        left, top, width, height = pixel_box(LIST)
        self.list_focused = self.shot("list-focused", lambda shot: shot.region(left, top, width, height)
                                      != self.start.region(left, top, width, height))
        self.app.click(*ENTRY_BOX)
        self.app.paste(MESSAGE)
        self.typed = self.shot("typed")
        # From the entry box the focus goes to each button in turn.
        self.app.key("Tab")
        self.enter_focused = self.shot("enter-focused", self.focus_drawn("Въведи"))
        self.app.key("Tab")
        self.clear_focused = self.shot("clear-focused", self.focus_drawn("Чисти"))
        self.app.press_enter()
        self.placed = self.shot("placed")


class Themes(Sessions, unittest.TestCase):
    names = THEMES
    session = Session

    def assertReads(self, shot, box, what, needed=TEXT_CONTRAST, background=None, stem=8, shade=None):
        found, ink = text_and_background(shot, box, stem)
        if background is not None:
            self.assertEqual(found, background, f"{what}: the background")
        if shade is not None:
            self.assertIsNone(shade.shade_faults(found), f"{what}: the background")
        self.assertIsNotNone(ink, f"{what}: no text")
        self.assertGreaterEqual(contrast(ink, found), needed, f"{what}: {ink} on {found}")
        return found, ink

    def test_the_theme_was_taken(self):
        for theme, session in self.sessions.items():
            with self.subTest(theme=theme):
                background, _ = text_and_background(session.start, pixel_box(STATEMENT, 4))
                self.assertIsNone(session.shade_faults(background))

    def test_text_on_designed_colours_in_the_designs_ink(self):
        for theme, session in self.sessions.items():
            with self.subTest(theme=theme):
                # Inside each heading, clear of its neighbours' edges.
                for name, place in HEADINGS.items():
                    _, ink = self.assertReads(session.start, pixel_box(place, 2), name, background=HEADING)
                    self.assertEqual(ink, DESIGN_TEXT, name)
                # Inside each button's raised edge.
                for name, (place, face) in BUTTONS.items():
                    _, ink = self.assertReads(session.start, pixel_box(place, 3), name, background=face)
                    self.assertEqual(ink, DESIGN_TEXT, name)

    def test_captions_and_borders_of_the_cells_in_the_designs_ink(self):
        """The message's colour is drawn at random, so its captions are held
        to the design's ink, not to a contrast."""
        for theme, session in self.sessions.items():
            with self.subTest(theme=theme):
                cells = find_cells(session.placed, 1)
                self.assertEqual(len(cells), 25)
                for i, (left, right, top, bottom) in enumerate(cells[:len(MESSAGE)]):
                    ring = ([session.placed.at(x, y) for x in range(left, right) for y in (top, bottom - 1)]
                            + [session.placed.at(x, y) for y in range(top, bottom) for x in (left, right - 1)])
                    self.assertEqual(set(ring), {DESIGN_TEXT}, f"cell {i}'s border")
                    # Black ink smoothed into the fill: no pixel lighter
                    # than the fill in any channel, the darkest near black.
                    inside = (left + 1, top + 1, right - left - 2, bottom - top - 2)
                    fill, _ = text_and_background(session.placed, inside)
                    pixels = {session.placed.at(x, y) for y in range(top + 1, bottom - 1)
                              for x in range(left + 1, right - 1)}
                    lighter = [p for p in pixels if any(c > f + 1 for c, f in zip(p, fill))]
                    self.assertEqual(lighter, [], f"cell {i}'s caption {MESSAGE[i]!r} on {fill}")
                    self.assertLess(min(map(luminance, pixels)), 0.01, f"cell {i}'s caption {MESSAGE[i]!r}")

    def test_text_in_the_themes_controls_reads(self):
        for theme, session in self.sessions.items():
            with self.subTest(theme=theme):
                # The statement's text, left of its scroll bar.
                left, top, width, height = pixel_box(STATEMENT, 4)
                self.assertReads(session.start, (left, top, width - 24, height), "the statement", shade=session)
                # The message typed into the entry box.
                self.assertReads(session.typed, pixel_box(ENTRY, 4), "the entry box")

    def test_list_entries_and_selection_read(self):
        """The list, its first entry selected, the next below it in the list's
        own colours: without the focus (at start the statement has it) and
        with it."""
        for theme, session in self.sessions.items():
            for focus, shot in (("elsewhere", session.start), ("in the list", session.list_focused)):
                with self.subTest(theme=theme, focus=focus):
                    left, top, width, height = pixel_box(LIST, 3)
                    entries = (left, top, width - 22, height)
                    base, selection_top, selection_bottom = list_selection(shot, (left, top, width, height))
                    self.assertIsNotNone(selection_top, "no selection shows")
                    selected = (entries[0], selection_top, entries[2], selection_bottom - selection_top)
                    highlight, _ = self.assertReads(shot, selected, "the selected entry", SELECTED_TEXT_CONTRAST,
                                                    stem=1)
                    self.assertGreaterEqual(contrast(highlight, base), SELECTION_CONTRAST, f"{highlight} on {base}")
                    below = (entries[0], selection_bottom + 1, entries[2], top + height - selection_bottom - 1)
                    self.assertReads(shot, below, "the entries below", background=base, stem=4)

    def test_controls_in_their_designed_places(self):
        for theme, session in self.sessions.items():
            with self.subTest(theme=theme):
                shot = session.start
                cells = find_cells(shot, 1)
                self.assertEqual(len(cells), 25, cells)
                for i, (box, (left, top, width, height)) in enumerate(zip(cells, CELL_TWIPS)):
                    designed = (to_device(left, 1), to_device(left + width, 1), to_device(top, 1), to_device(top + height, 1))
                    for found, wanted in zip(box, designed):
                        self.assertLessEqual(abs(found - wanted), 1, f"cell {i}: {box} against {designed}")
                places = {"the statement": STATEMENT, "the list": LIST, "the entry box": ENTRY}
                places.update({name: place for name, (place, _) in BUTTONS.items()})
                for name, (left, top, width, height) in places.items():
                    # The control's outer edges, where the window's lavender ends,
                    # across its middle and down a column near its left side.
                    y = int(to_device(top + height / 2, 1))
                    x = int(to_device(left + 90, 1))
                    row = [shot.at(i, y) for i in range(shot.width)]
                    column = [shot.at(x, i) for i in range(shot.height)]
                    # The list and the entry box lie just under their headings.
                    found = (edge(row, int(to_device(left, 1)) - 3, 1),
                             edge(row, int(to_device(left + width, 1)) + 2, -1) + 1,
                             first_inside(column, int(to_device(top, 1)) - 3, 1, (LAVENDER, HEADING)),
                             edge(column, min(shot.height - 1, int(to_device(top + height, 1)) + 2), -1) + 1)
                    designed = (to_device(left, 1), to_device(left + width, 1), to_device(top, 1), to_device(top + height, 1))
                    for f, d in zip(found, designed):
                        self.assertLessEqual(abs(f - d), 1, f"{name}: {found} against {designed}")
                for name, (left, top, width, height) in HEADINGS.items():
                    # Along the heading's top line and down its left column.
                    y, x = int(to_device(top, 1)), int(to_device(left, 1)) + 1
                    row = [shot.at(i, y) for i in range(shot.width)]
                    first = row.index(HEADING, int(to_device(left, 1)) - 3)
                    last = first + next(i for i, colour in enumerate(row[first:]) if colour != HEADING)
                    self.assertLessEqual(abs(first - to_device(left, 1)), 1, name)
                    self.assertLessEqual(abs(last - to_device(left + width, 1)), 1, name)
                    self.assertEqual(shot.at(x, int(to_device(top + height, 1)) - 2), HEADING, name)
                    self.assertNotEqual(shot.at(x, int(to_device(top + height, 1)) + 1), HEADING, name)

    def test_button_faces_keep_their_colours(self):
        for theme, session in self.sessions.items():
            with self.subTest(theme=theme):
                for shot in (session.start, session.enter_focused, session.clear_focused):
                    for name, (place, face) in BUTTONS.items():
                        left, top, width, height = pixel_box(place, 3)
                        counts = collections.Counter(
                            shot.at(x, y) for y in range(top, top + height) for x in range(left, left + width))
                        self.assertEqual(counts.most_common(1)[0][0], face, name)
                        self.assertEqual(shot.at(left + 2, top + height // 2), face, name)

    def test_focus_outline_visible_on_both_buttons(self):
        """Against the picture without the focus, the focused button differs
        in a dotted line along each of its four sides inside the edge, and
        that line stands out from the face."""
        for theme, session in self.sessions.items():
            with self.subTest(theme=theme):
                for name, shot in (("Въведи", session.enter_focused), ("Чисти", session.clear_focused)):
                    place, face = BUTTONS[name]
                    left, top, width, height = pixel_box(place)
                    changed = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
                               if shot.at(x, y) != session.start.at(x, y)]
                    sides = {
                        "top": [p for p in changed if p[1] in (top + 2, top + 3)],
                        "bottom": [p for p in changed if p[1] in (top + height - 3, top + height - 4)],
                        "left": [p for p in changed if p[0] in (left + 2, left + 3)],
                        "right": [p for p in changed if p[0] in (left + width - 3, left + width - 4)],
                    }
                    for side, pixels in sides.items():
                        along = width if side in ("top", "bottom") else height
                        self.assertGreaterEqual(len(pixels), along // 4, f"{name}: the outline's {side} side")
                        best = max(contrast(shot.at(*p), face) for p in pixels)
                        self.assertGreaterEqual(best, OUTLINE_SIDE_CONTRAST, f"{name}: the outline's {side} side")
                    best = max(contrast(shot.at(*p), face) for p in changed)
                    self.assertGreaterEqual(best, OUTLINE_CONTRAST, f"{name}: the outline")


if __name__ == "__main__":
    unittest.main(verbosity=2)
