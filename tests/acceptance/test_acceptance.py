#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Acceptance tests: the real program in a real X window, used as a person would."""

import os
import pathlib
import signal
import subprocess
import tempfile
import unittest

from support.design import (CLEAR_BUTTON, ENTER_BUTTON, ENTRY_BOX, GREEN, HEADING, LAVENDER, cell_centre,
                            is_message_colour)
from support.processes import wait_until
from support.program import InXServer, Program, caret_columns
from support.x11 import XServer

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
SHOTS = pathlib.Path(os.environ.get("PIMAROK_SHOTS", "build/acceptance"))


class AcceptanceCase(InXServer, unittest.TestCase):
    scale = 1
    extra_env = None

    def setUp(self):
        self.app = Program(self.server, PROGRAM, self.extra_env, self.scale)
        self.addCleanup(self.app.close)

    def keep(self, name):
        """Keeps a screenshot of this step for a person to look at."""
        self.app.screenshot().save(SHOTS / f"{name}.png")


class StartUp(AcceptanceCase):
    def test_designed_colours_at_sampled_points(self):
        shot = self.app.screenshot()
        self.keep("start-up")
        samples = {
            "window background, left of the list": ((4, 100), LAVENDER),
            "window background, between cells 0 and 1": ((34, 44), LAVENDER),
            "window background, right of the cells": ((515, 44), LAVENDER),
            "title, left end": ((90, 22), HEADING),
            "title, right end": ((390, 22), HEADING),
            "list heading": ((66, 92), HEADING),
            "entry heading": ((139, 92), HEADING),
            "button Въведи": ((142, 148), (128, 255, 128)),
            "button Чисти": ((342, 148), (255, 0, 0)),
            "entry box": ((145, 109), (255, 255, 255)),
            "list, beside its second entry": ((100, 130), (255, 255, 255)),
            "statement box, inside its top left corner": ((19, 171), (255, 255, 255)),
        }
        for name, ((x, y), colour) in samples.items():
            with self.subTest(name):
                self.assertEqual(shot.at(x, y), colour)
        for i in range(25):
            with self.subTest(cell=i):
                x, y = cell_centre(i)
                self.assertEqual(shot.at(x, y), GREEN)
                self.assertEqual(shot.at(x - 8, y), (0, 0, 0), "the cell's left border")
        # The headings' bottom pixel row lies under the list and the entry box.
        self.assertNotEqual(shot.at(66, 96), HEADING)
        self.assertNotEqual(shot.at(139, 96), HEADING)

    def test_frame_as_a_window_manager_sees_it(self):
        self.assertEqual(self.app.geometry(), (524, 345))
        hints = self.app.properties("WM_NORMAL_HINTS")
        self.assertIn("program specified minimum size: 524 by 345", hints)
        self.assertIn("program specified maximum size: 524 by 345", hints)
        motif = self.app.properties("_MOTIF_WM_HINTS").split("=")[1].split(",")
        flags, functions, decorations = (int(value, 16) for value in motif[:3])
        self.assertTrue(flags & 0x1 and flags & 0x2, "functions and decorations are both given")
        self.assertFalse(functions & 0x1, "not every function")
        self.assertFalse(functions & (0x8 | 0x10), "no minimise or maximise function")
        self.assertTrue(functions & 0x20, "close")
        self.assertFalse(decorations & 0x1, "not every decoration")
        self.assertFalse(decorations & (0x20 | 0x40), "no minimise or maximise button")
        self.assertTrue(decorations & 0x8, "title bar")
        self.assertIn("Icon (32 x 32)", self.app.properties("_NET_WM_ICON"))
        name = self.app.properties("_NET_WM_NAME")
        self.assertRegex(name, r'= "\S+  ЗИВ - буква в определена позиция"')


class Messages(AcceptanceCase):
    def test_road_of_one_click(self):
        self.app.enter_message("ЗДРАВЕЙ СВЯТ", start=20)  # cell 21 on the screen
        self.keep("road-of-one-click")
        colours = self.app.cell_colours()
        written = [20, 21, 22, 23, 24, 0, 1, 3, 4, 5, 6]
        colour = colours[20]
        self.assertTrue(is_message_colour(colour), colour)
        for i in range(25):
            with self.subTest(cell=i):
                self.assertEqual(colours[i], colour if i in written else GREEN)
        # The next message starts at cell 7.
        self.app.enter_message("Ю")
        colours = self.app.cell_colours()
        self.assertTrue(is_message_colour(colours[7]))
        self.assertEqual(colours[8], GREEN)
        self.assertEqual(colours[6], colour)

    def test_spaces_leave_cells_as_they_were(self):
        self.app.enter_message("ДДДДД")
        first = self.app.cell_colours()
        self.app.enter_message("Е Е", start=0)
        second = self.app.cell_colours()
        self.keep("spaces")
        self.assertEqual(second[1], first[1])
        self.assertEqual(second[0], second[2])
        self.assertEqual(second[3:5], first[3:5])
        # The next message starts after the three characters, at cell 3.
        self.app.enter_message("Ж")
        third = self.app.cell_colours()
        self.assertTrue(is_message_colour(third[3]))
        self.assertNotEqual(third[3], first[3])
        self.assertEqual(third[4], first[4])

    def test_wrap_around(self):
        self.app.enter_message("ПРОЛЕТ", start=22)
        self.keep("wrap-around")
        colours = self.app.cell_colours()
        for i in range(25):
            with self.subTest(cell=i):
                written = i in (22, 23, 24, 0, 1, 2)
                self.assertEqual(is_message_colour(colours[i]), written)
        self.assertEqual(len({colours[i] for i in (22, 23, 24, 0, 1, 2)}), 1)

    def box_drawn(self, box):
        """The entry box's picture once every key sent so far has been handled
        and drawn, on a slow machine too. X hands the keys over in order, so a
        selection drawn by Shift+Home shows that those before it are done;
        End then takes the selection off again, with the caret at the end."""
        def highlighted():
            """How many pixels of the box are in a colour, as a selection's
            highlight is (and the focused box's frame); the text and the caret
            are black on white."""
            picture = self.app.screenshot().region(*box)
            return sum(1 for row in picture for colour in row if max(colour) - min(colour) > 60), picture

        frame = highlighted()[0]
        self.app.key("shift+Home")
        wait_until(lambda: highlighted()[0] > frame + 50, what="the entry box's text selected")
        self.app.key("End")

        def unselected():
            count, picture = highlighted()
            return count <= frame and picture
        return wait_until(unselected, what="the selection taken off")

    def test_twenty_five_characters_and_a_refused_26th(self):
        self.app.click_cell(10)
        self.app.click(*ENTRY_BOX)
        self.app.type("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШ")
        box = (137, 97, 303, 25)
        before = self.box_drawn(box)
        self.app.type("Я")
        after = self.box_drawn(box)
        # Only the blinking caret may differ: at most two neighbouring columns.
        changed = caret_columns(before, after)
        self.assertTrue(changed is not None, "the box changed beyond its caret")
        self.app.press_enter()
        self.keep("twenty-five")
        colours = self.app.cell_colours()
        self.assertTrue(all(is_message_colour(c) for c in colours))
        self.assertEqual(len(set(colours)), 1)
        # A message of 25 characters leaves the start where it was: cell 10.
        self.app.enter_message("Ю")
        colours = self.app.cell_colours()
        self.assertNotEqual(colours[10], colours[11])
        self.assertEqual(colours[9], colours[11])

    def test_pasted_emoji_takes_one_cell(self):
        self.app.click_cell(4)
        self.app.click(*ENTRY_BOX)
        self.app.paste("\U0001F600")
        self.app.press_enter()
        self.keep("emoji")
        colours = self.app.cell_colours()
        self.assertTrue(is_message_colour(colours[4]))
        self.assertEqual(colours[3], GREEN)
        self.assertEqual(colours[5], GREEN)
        self.app.enter_message("Ж")
        self.assertTrue(is_message_colour(self.app.cell_colours()[5]))

    def test_word_keys_take_whole_characters(self):
        # Ctrl+Backspace after a keycap takes all of it, where a bare # would
        # stay in a cell of its own; Shift+Ctrl+Left selects a word that
        # begins with a keycap from the keycap's start.
        self.app.click_cell(4)
        self.app.click(*ENTRY_BOX)
        self.app.paste("А#\uFE0F\u20E3")
        self.app.key("End", "ctrl+BackSpace")
        self.app.paste(" ДА #\uFE0F\u20E3Б")
        self.app.key("End", "ctrl+shift+Left")
        self.app.type("Ж")
        self.app.press_enter()
        self.keep("word-keys")
        colours = self.app.cell_colours()
        # А ДА Ж from cell 4: the spaces leave cells 5 and 8 green.
        for i in range(25):
            with self.subTest(cell=i):
                self.assertEqual(is_message_colour(colours[i]), i in (4, 6, 7, 9), colours[i])

    def test_clear(self):
        self.app.enter_message("ЕДНО ДВЕ", start=19)
        self.app.click(*ENTRY_BOX)
        self.app.type("ЧАКА")
        self.app.press(CLEAR_BUTTON)
        self.keep("clear")
        self.assertEqual(self.app.cell_colours(), [GREEN] * 25)
        # The start is back at cell 0 and the typed text is gone: "Въведи"
        # places nothing, so the next message comes alone to cell 0.
        self.app.click(*ENTER_BUTTON)
        self.app.enter_message("А")
        colours = self.app.cell_colours()
        self.assertTrue(is_message_colour(colours[0]))
        self.assertEqual(colours[1:], [GREEN] * 24)

    def test_keyboard_moves_the_start(self):
        self.app.click(90, 105)  # the list's first entry
        self.app.key("Down", "Down", "Down")
        self.app.enter_message("К")
        colours = self.app.cell_colours()
        self.assertTrue(is_message_colour(colours[3]))
        self.assertEqual(colours.count(GREEN), 24)


class StatementByKeyboard(AcceptanceCase):
    """The statement has the focus at start-up; its caret moves by keyboard
    and selects with Shift, and the selection can be copied."""

    def clipboard(self):
        return subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.server.env, check=True,
                              capture_output=True, text=True, timeout=30).stdout

    def copy(self, *keys):
        """Sends `keys`, Ctrl+C last, and gives what the clipboard holds once
        it holds something new: the text the keys selected."""
        try:
            before = self.clipboard()
        except subprocess.CalledProcessError:
            before = None  # no one owns the clipboard
        self.app.key(*keys, "ctrl+c")
        return wait_until(lambda: self.clipboard() != before and self.clipboard(), what="the selection copied")

    def test_caret_moves_selects_and_copies(self):
        self.app.key("Right", "Right", "Right")
        self.assertEqual(self.copy(*["shift+Right"] * 5), "дно с")

        # The second line as the box wraps it: Down, then Shift+End.
        second = self.copy("ctrl+Home", "Down", "Home", "shift+End")
        self.assertTrue(second.strip() and "В едно семейство" not in second, second)
        self.assertIn(second.strip(), "В горната си част въртележката представлява колело, на което могат да се "
                                      "залепват разноцветни бележки.")

        # To the end and a line up with Shift: the last line and its break.
        last = self.copy("ctrl+End", "shift+Up", "shift+Home")
        self.assertTrue(last.endswith("предходните съобщения.\n"), last)

    def test_keys_change_nothing(self):
        before = self.copy("ctrl+a")
        self.assertTrue(before.startswith("В едно семейство"), before[:30])
        self.app.key("ctrl+Home", "Right")
        self.app.type("Х")
        self.app.key("BackSpace", "Delete", "Return", "ctrl+x", "ctrl+z")
        self.app.paste("поставено", shown=False)
        self.assertEqual(self.copy("ctrl+a"), before)


class HighDpi(AcceptanceCase):
    scale = 2
    extra_env = {"QT_SCALE_FACTOR": "2"}

    def test_twice_as_large_in_proportion(self):
        self.assertEqual(self.app.geometry(), (1048, 690))
        shot = self.app.screenshot()
        self.keep("scale-2")
        for i in range(25):
            with self.subTest(cell=i):
                x, y = cell_centre(i)
                self.assertEqual(shot.at(2 * x, 2 * y), GREEN)
        self.assertEqual(shot.at(2 * 142, 2 * 148), (128, 255, 128))
        self.assertEqual(shot.at(2 * 342, 2 * 148), (255, 0, 0))
        self.assertEqual(shot.at(2 * 90, 2 * 22), HEADING)
        self.assertEqual(shot.at(2 * 4, 2 * 100), LAVENDER)
        # Sharp text: the title's glyphs are drawn at the doubled size, so their
        # strokes reach solid dark pixels rather than a blur of a small picture.
        title = shot.region(2 * 88, 0, 2 * 305, 2 * 25)
        darkest = min(sum(colour) for row in title for colour in row)
        self.assertLess(darkest, 60)
        self.app.enter_message("ДА", start=23)
        colours = self.app.cell_colours()
        self.assertTrue(is_message_colour(colours[23]) and colours[23] == colours[24])


class SessionSignals(InXServer, unittest.TestCase):
    """A session that logs out, a Ctrl+C in the terminal, a terminal that
    goes: the program leaves as when its window is closed, with status 0."""

    def test_signals_end_the_program_cleanly(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(number.name):
                app = Program(self.server, PROGRAM)
                try:
                    app.process.send_signal(number)
                    # It ends by itself: the timeout only catches a program that does not.
                    status = app.process.wait(timeout=15)
                finally:
                    printed = app.close()
                self.assertEqual(status, 0)
                self.assertEqual(printed.strip(), "")


class NoFonts(unittest.TestCase):
    """A font configuration with no fonts in it: the program starts all the
    same, says in one line why its letters show as boxes, and closes as
    always."""

    def test_no_fonts_said_in_one_line(self):
        server = XServer()
        self.addCleanup(server.close)
        configuration = tempfile.TemporaryDirectory(prefix="pimarok-fonts-")
        self.addCleanup(configuration.cleanup)
        empty = pathlib.Path(configuration.name, "fonts.conf")
        empty.write_text('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                         f"<fontconfig><cachedir>{configuration.name}</cachedir></fontconfig>\n")
        app = Program(server, PROGRAM, {"FONTCONFIG_FILE": str(empty)})
        lines = [line for line in app.close().splitlines() if line.startswith("pimarok:")]
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("no font with Cyrillic letters was found", lines[0])


class NoDisplay(unittest.TestCase):
    def test_clear_failure_without_a_display(self):
        runtime = tempfile.TemporaryDirectory(prefix="pimarok-runtime-")
        self.addCleanup(runtime.cleanup)
        # What the environment asks for, and the platform the message must name as tried.
        cases = {
            "nothing set": ({}, "xcb"),
            "Wayland asked for, no compositor": ({"QT_QPA_PLATFORM": "wayland",
                                                  "XDG_RUNTIME_DIR": runtime.name}, "wayland"),
        }
        for name, (settings, platform) in cases.items():
            with self.subTest(name):
                env = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                env.update(settings)
                # It ends by itself: the timeout only catches a program that waits forever.
                result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=10)
                self.assertEqual(result.returncode, 1)
                lines = result.stderr.strip().splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn("cannot open a display", lines[0])
                self.assertIn(f'platform "{platform}"', lines[0])
                self.assertIn("DISPLAY to a running X server", lines[0])
                self.assertIn("WAYLAND_DISPLAY to a running Wayland compositor", lines[0])


class ScaleSettings(unittest.TestCase):
    """A scale setting that is no finite, sane number stops the program at
    once with one line that names it, before any display is opened; Qt's own
    forms of a sane one pass on to the display check."""

    BAD = [
        ("QT_SCALE_FACTOR", "0"), ("QT_SCALE_FACTOR", "nan"), ("QT_SCALE_FACTOR", "inf"),
        ("QT_SCALE_FACTOR", "-1"), ("QT_SCALE_FACTOR", "1000"), ("QT_SCALE_FACTOR", "zwei"),
        ("QT_SCREEN_SCALE_FACTORS", "1;0"), ("QT_SCREEN_SCALE_FACTORS", "HDMI-1=inf"),
        ("QT_SCREEN_SCALE_FACTORS", "1;nan"), ("QT_SCREEN_SCALE_FACTORS", "=-2"),
        ("QT_FONT_DPI", "0"), ("QT_FONT_DPI", "-96"), ("QT_FONT_DPI", "100000"), ("QT_FONT_DPI", "96dpi"),
    ]
    SANE = [
        ("QT_SCALE_FACTOR", "1.5"), ("QT_SCALE_FACTOR", ""), ("QT_SCALE_FACTOR", " 2 "),
        ("QT_SCREEN_SCALE_FACTORS", "1;2"), ("QT_SCREEN_SCALE_FACTORS", "eDP-1=1.25;HDMI-1=2;"),
        ("QT_FONT_DPI", "120"),
    ]

    def run_program(self, name, value):
        return self.run_settings({name: value})

    def run_settings(self, settings):
        env = {key: v for key, v in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                              "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI")}
        env.update(settings)
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=10)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(len(lines), 1, result.stderr)
        return lines[0]

    def test_bad_settings_stop_with_one_line(self):
        for name, value in self.BAD:
            with self.subTest(f"{name}={value}"):
                line = self.run_program(name, value)
                self.assertIn(f"{name}={value} is no scale", line)
                self.assertIn(f"or unset {name}", line)

    def test_settings_sane_alone_but_not_together_stop_with_one_line(self):
        cases = [
            ({"QT_SCALE_FACTOR": "8", "QT_SCREEN_SCALE_FACTORS": "8"}, "64"),
            ({"QT_SCALE_FACTOR": "8", "QT_FONT_DPI": "768"}, "64"),
            ({"QT_SCALE_FACTOR": "0.25", "QT_SCREEN_SCALE_FACTORS": "0.25"}, "0.0625"),
        ]
        for settings, factor in cases:
            with self.subTest(settings):
                line = self.run_settings(settings)
                for name, value in settings.items():
                    self.assertIn(f"{name}={value}", line)
                self.assertIn(f" {factor} times", line)

    def test_control_characters_are_refused_and_printed_escaped(self):
        for name, value, shown in [("QT_SCALE_FACTOR", "2\npimarok: all fine", "2\\x0apimarok: all fine"),
                                   ("QT_FONT_DPI", "96\x1b[2J", "96\\x1b[2J"),
                                   ("QT_SCREEN_SCALE_FACTORS", "1;\t2", "1;\\x092")]:
            with self.subTest(f"{name}={value!r}"):
                line = self.run_program(name, value)
                self.assertIn(f"{name}={shown} is no scale", line)
                self.assertNotIn("\x1b", line)

    def test_sane_settings_pass(self):
        for name, value in self.SANE:
            with self.subTest(f"{name}={value}"):
                self.assertIn("cannot open a display", self.run_program(name, value))


def set_x_resources(env, text):
    """Sets the X resources of the server's screen as xrdb does: the root
    window's RESOURCE_MANAGER, where Qt reads Xft.dpi."""
    from Xlib import Xatom, display  # pylint: disable=import-outside-toplevel
    server = display.Display(env["DISPLAY"])
    try:
        root = server.screen().root
        root.change_property(server.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8, text.encode("latin-1"))
        server.sync()
    finally:
        server.close()


class XftDpiSetting(InXServer, unittest.TestCase):
    """The X server's Xft.dpi, which Qt takes for the screens' resolution, is
    judged as the scale settings are, alone and with them: one that leaves no
    usable window stops the program with one line, printed escaped."""

    @classmethod
    def tearDownClass(cls):
        set_x_resources(cls.server.env, "")
        super().tearDownClass()

    def run_with(self, resources, settings=None):
        set_x_resources(self.server.env, resources)
        env = {key: v for key, v in self.server.env.items()
               if key not in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI")}
        env.update(settings or {})
        result = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=30)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(len(lines), 1, result.stderr)
        return lines[0]

    def test_bad_xft_dpi_stops_with_one_line(self):
        for value, shown in [("1", "1"), ("100000", "100000"), ("12", "12"),
                             ("96\x1b[2J", "96\\x1b[2J"), ("96\r", "96\\x0d")]:
            with self.subTest(value=value):
                line = self.run_with(f"Xft.antialias:\t1\nXft.dpi:\t{value}\n")
                self.assertIn(f"Xft.dpi={shown} is no scale", line)
                self.assertNotIn("\x1b", line)

    def test_xft_dpi_sane_alone_but_not_with_the_scale_stops_with_one_line(self):
        line = self.run_with("Xft.dpi:\t192\n", {"QT_SCALE_FACTOR": "8"})
        self.assertIn("QT_SCALE_FACTOR=8 with Xft.dpi=192", line)
        self.assertIn(" 16 times", line)

    def test_sane_xft_dpi_shows_the_window(self):
        # 144 scales the window by one and a half; what Qt leaves aside (no
        # number, 0) leaves it as it is.
        for resources, scale in [("Xft.dpi:\t144\n", 1.5), ("Xft.dpi:\tmany\n", 1), ("Xft.dpi:\t0\n", 1)]:
            with self.subTest(resources=resources):
                set_x_resources(self.server.env, resources)
                program = Program(self.server, PROGRAM, scale=scale)
                try:
                    width, height = program.geometry()
                    self.assertAlmostEqual(width, 524 * scale, delta=2)
                    self.assertAlmostEqual(height, 345 * scale, delta=2)
                finally:
                    program.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
