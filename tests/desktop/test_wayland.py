#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program as a native Wayland client of weston, which offers no
server-side decorations: what it tells the compositor (title, app id, fixed
size), the title bar it draws for itself, and a person using it through
weston's own input, with mouse and keyboard standing in from the X server
that weston runs in."""

import os
import unittest

from desktops import (BUTTON_ROOM, CLOSE_BUTTON_MARGIN, CLOSE_BUTTON_WIDTH, OWN_BORDER, TITLE_BAR_LEAST,
                      WaylandProgram, Weston, check_own_title_bar, desktop_entry, find_client_area,
                      own_title_bar_height, tools_missing, window_shown)
from support.cases import OneServer
from support.design import CAPTION, CLIENT_SIZE, ENTER_BUTTON, ENTRY_BOX, GREEN, LAVENDER, cell_left, is_message_colour
from support.processes import run, wait_until
from support.x11 import XServer

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")


def cell_centre(i):
    """Below the program's own title bar."""
    return cell_left(i) + 8, 44


def cell_sample(i):
    x, y = cell_centre(i)
    return x, y + 10



class WestonCase(OneServer, unittest.TestCase):
    """weston, shared by the class's tests (`server`), and the program on it."""

    x_server = None
    tools_missing = staticmethod(tools_missing)

    @classmethod
    def start_server(cls):
        return Weston(cls.x_server)

    def setUp(self):
        self.app = WaylandProgram(self.server, PROGRAM)
        self.addCleanup(self.app.close)
        self.origin, _ = wait_until(window_shown(self.app, self.server.screenshot), what="the window on the screen")
        # The bar's height follows the desktop's title font: what the frame's
        # size leaves of it.
        self.title_bar_height = own_title_bar_height(self.app)

    def at(self, shot, x, y):
        """A pixel of the client area."""
        return shot.at(self.origin[0] + x, self.origin[1] + y)


class Headless(WestonCase):
    def test_compositor_learns_title_app_id_and_fixed_size(self):
        entry_id, _ = desktop_entry()
        self.assertEqual(self.app.requests("xdg_toplevel.set_title")[-1], f'"{CAPTION}"')
        self.assertEqual(self.app.requests("xdg_toplevel.set_app_id")[-1], f'"{entry_id}"')
        minimum = self.app.requests("xdg_toplevel.set_min_size")[-1]
        self.assertEqual(minimum, self.app.requests("xdg_toplevel.set_max_size")[-1])
        self.assertEqual(minimum.split(", ")[0], str(CLIENT_SIZE[0] + 2 * OWN_BORDER))
        self.assertGreaterEqual(self.title_bar_height, TITLE_BAR_LEAST)
        # weston offers no decoration protocol: the program asks for none.
        self.assertEqual(self.app.requests("zxdg_decoration_manager_v1.get_toplevel_decoration"), [])

    def test_title_bar_holds_icon_caption_and_close_button_only(self):
        shot = self.server.screenshot()
        # The client area sits right under the title bar, at its designed size.
        self.assertEqual(self.at(shot, 0, 0), LAVENDER)
        self.assertEqual(self.at(shot, CLIENT_SIZE[0] - 1, 0), LAVENDER)
        self.assertNotEqual(self.at(shot, CLIENT_SIZE[0], 0), LAVENDER)
        check_own_title_bar(self, shot, self.origin, self.title_bar_height)


class WithInput(WestonCase):
    """weston's X11 backend in a private X server: xdotool drives weston's
    pointer and keyboard, which weston hands on to the program."""

    @classmethod
    def setUpClass(cls):
        cls.x_server = XServer()
        try:
            super().setUpClass()
        except BaseException:
            cls.x_server.close()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            super().tearDownClass()
        finally:
            cls.x_server.close()

    def setUp(self):
        super().setUp()
        self.pin_pointer()

    def pin_pointer(self):
        """The backend moves weston's pointer by the X pointer's motion, and
        motion from before weston's window took input, or outside it, is
        lost. Moving to the far corner and back pins weston's pointer to an
        edge each way, so that it stands where the X pointer stands from then
        on; the program hears of it once the pointer is over the window."""
        right, bottom = self.server.size[0] - 1, self.server.size[1] - 1
        for x, y in ((0, 0), (right, bottom), (0, 0)):
            self.xdotool("mousemove", str(x), str(y))
        self.point_at(*ENTRY_BOX)

    def xdotool(self, *arguments):
        run("xdotool", *arguments, env=self.x_server.env)

    def pointer(self):
        """Where the program last heard the pointer stand, in its surface's
        coordinates, or None."""
        where = None
        for message in self.app.messages():
            if not message.sent and message.interface == "wl_pointer" and message.name in ("enter", "motion"):
                where = tuple(round(float(value)) for value in message.arguments.split(", ")[-2:])
        return where

    def point_at(self, x, y):
        """Moves the pointer to the point (x, y) of the client area (negative
        y: the title bar) and waits until weston has told the program."""
        self.xdotool("mousemove", str(self.origin[0] + x), str(self.origin[1] + y))
        wanted = (OWN_BORDER + x, OWN_BORDER + self.title_bar_height + y)
        wait_until(lambda: self.pointer() == wanted, what=f"the pointer at {wanted} in the window")

    def presses(self):
        """How many button presses weston has handed the program."""
        return sum(1 for event in self.app.events("wl_pointer.button") if event.endswith(", 1"))

    def click(self, x, y, *, clicks=1, button=1):
        """Clicks the point (x, y) of the client area (negative y: the title
        bar) and waits until the program has had the presses. (A press on the
        bar may start a move, whose release then stays with weston.)"""
        self.point_at(x, y)
        before = self.presses()
        self.xdotool("click", "--repeat", str(clicks), "--delay", "80", str(button))
        wait_until(lambda: self.presses() >= before + clicks, what=f"{clicks} presses handed on")

    def drawn_anew(self):
        """Waits until the program has handled every input so far and drawn:
        the close button, which lights up under the pointer, is pointed at
        and the program shows a new picture."""
        def pictures():
            return len(list(self.app.shown_buffer_sizes()))
        self.pin_pointer()
        before = pictures()
        self.point_at(*self.close_button())
        wait_until(lambda: pictures() > before, what="a new picture shown")

    def bar_middle(self):
        """The middle row of the title bar, in the client area's coordinates
        (negative: above it). The bar's height, read from the program, may be
        odd; so it is halved before it is negated, or the floor of a negative
        half would be a row higher."""
        return -(self.title_bar_height // 2)

    def close_button(self):
        return CLIENT_SIZE[0] - CLOSE_BUTTON_MARGIN - CLOSE_BUTTON_WIDTH // 2, self.bar_middle()

    def test_place_a_message_by_mouse_and_keyboard(self):
        self.click(*cell_centre(3))
        self.click(*ENTRY_BOX)
        keys = len(self.app.events("wl_keyboard.key"))
        self.xdotool("type", "--delay", "60", "AB")
        wait_until(lambda: len(self.app.events("wl_keyboard.key")) >= keys + 4, what="the keys handed on")
        self.click(*ENTER_BUTTON)

        def placed():
            shot = self.server.screenshot()
            colours = [self.at(shot, *cell_sample(i)) for i in (2, 3, 4, 5)]
            return colours if is_message_colour(colours[1]) and colours[1] == colours[2] else None

        colours = wait_until(placed, what="the message in cells 4 and 5")
        self.assertEqual((colours[0], colours[3]), (GREEN, GREEN))

    def test_title_bar_neither_maximises_nor_resizes(self):
        # A double click on the caption maximises under many frames, and the
        # toolkit's own frame has its maximise and minimise buttons left of
        # the close button; the frame's bottom right corner resizes under many.
        self.click(200, self.bar_middle(), clicks=2)
        close_left = CLIENT_SIZE[0] - CLOSE_BUTTON_MARGIN - CLOSE_BUTTON_WIDTH
        for x in range(close_left - BUTTON_ROOM, close_left - 2, 12):
            self.click(x, self.bar_middle())
        corner = (CLIENT_SIZE[0], CLIENT_SIZE[1])
        self.point_at(*corner)
        before = self.presses()
        self.xdotool("mousedown", "1")
        self.xdotool("mousemove_relative", "--", "120", "90")
        self.xdotool("mouseup", "1")
        wait_until(lambda: self.presses() > before, what="the press handed on")
        self.drawn_anew()
        for request in ("set_maximized", "set_fullscreen", "set_minimized", "resize"):
            self.assertEqual(self.app.requests(f"xdg_toplevel.{request}"), [], request)
        shot = self.server.screenshot()
        self.assertEqual(find_client_area(shot), self.origin)
        self.assertEqual(self.at(shot, CLIENT_SIZE[0] - 1, CLIENT_SIZE[1] - 1), LAVENDER)
        self.assertNotEqual(self.at(shot, CLIENT_SIZE[0] + OWN_BORDER, CLIENT_SIZE[1] - 1), LAVENDER)

    def test_right_click_on_the_bar_asks_for_the_window_menu(self):
        self.click(200, self.bar_middle(), button=3)
        menus = wait_until(lambda: self.app.requests("xdg_toplevel.show_window_menu"), timeout=10,
                           what="the window menu asked for")
        seat, serial, x, y = menus[-1].split(", ")
        self.assertRegex(seat, r"^wl_seat[@#]\d+$")
        # At the point clicked, in the window's own coordinates, for the button's press.
        self.assertEqual((int(x), int(y)), (OWN_BORDER + 200, OWN_BORDER + self.title_bar_height + self.bar_middle()))
        presses = self.app.events("wl_pointer.button")
        self.assertIn(serial, [press.split(", ")[0] for press in presses])

    def test_close_button_ends_the_program(self):
        self.click(*self.close_button())
        self.assertEqual(self.app.process.wait(timeout=10), 0, self.app.printed())


if __name__ == "__main__":
    unittest.main(verbosity=2)
