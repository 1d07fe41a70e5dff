#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program on Wayland compositors that frame windows themselves
(xdg-decoration): sway with the window floating, as sway puts a window of
fixed size, and tiled, and KWin. The program asks for the compositor's frame
and draws no title bar of its own, so that exactly one frame shows, with the
client area as it shows on X11; and on sway, the output's scale changing
while the program runs. Name the desktop (sway-floating, sway-tiled, kwin,
sway-scale) as the first argument to test on that one alone."""

import os
import sys
import unittest

from desktops import (KWin, Sway, WaylandProgram, client_area_on_x11, desktop_entry, differing_pixels,
                      find_client_area, tools_missing)
from support.design import CAPTION, CLIENT_SIZE, GREEN
from support.processes import wait_until

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
SERVER_SIDE = "2"
# The tallest single frame above a window, KWin's Breeze at scale 1 with its
# shadow's edge; the compositor's bar and the program's own one above it
# would be taller.
FRAME_HEIGHT_MOST = 45

DESKTOPS = {
    "sway-floating": lambda: Sway(tiled=False),
    "sway-tiled": lambda: Sway(tiled=True),
    "kwin": KWin,
}


class ServerFrame:
    """The tests on the desktop named by `desktop`."""

    desktop = None
    reference = None

    @classmethod
    def setUpClass(cls):
        missing = tools_missing("sway", "swaymsg", "grim", "setpriv", "kwin_wayland")
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))
        if ServerFrame.reference is None:
            ServerFrame.reference = client_area_on_x11(PROGRAM)
        cls.compositor = DESKTOPS[cls.desktop]()

    @classmethod
    def tearDownClass(cls):
        cls.compositor.close()

    def setUp(self):
        self.app = WaylandProgram(self.compositor, PROGRAM, unprivileged=isinstance(self.compositor, Sway))
        self.addCleanup(self.app.close)
        self.entry_id, _ = desktop_entry()
        self.origin, self.shot = wait_until(self.client_area_shown, what="the window on the screen")

    def client_area_shown(self):
        if self.app.process.poll() is not None:
            raise AssertionError(f"the program ended with {self.app.process.returncode}:\n{self.app.printed()}")
        shot = self.compositor.screenshot()
        origin = find_client_area(shot)
        if origin and shot.at(origin[0] + 496, origin[1] + 54) == GREEN:
            return origin, shot
        return None

    def test_one_frame_the_compositors(self):
        # The program asked for the compositor's frame and got it.
        self.assertEqual(self.app.requests("zxdg_toplevel_decoration_v1.set_mode"), [SERVER_SIDE])
        self.assertEqual(self.app.events("zxdg_toplevel_decoration_v1.configure")[-1], SERVER_SIDE)
        # It draws nothing but its client area.
        self.assertEqual(self.app.buffer_sizes(), {CLIENT_SIZE}, "the program drew a frame of its own")
        # Above the client area the compositor's frame, and the desktop above that.
        x = self.origin[0] + CLIENT_SIZE[0] // 2
        column = [self.shot.at(x, y) for y in range(self.origin[1])]
        background = self.shot.at(0, self.shot.height - 1)
        if self.desktop == "sway-tiled":
            # The tile fills the screen, its bar at the top; sway leaves the
            # rest of the tile empty around a window of fixed size.
            fill = column[-1]
            while column and column[-1] == fill:
                column.pop()
            background = None
        top = len(column)
        while top > 0 and column[top - 1] != background:
            top -= 1
        height = len(column) - top
        self.assertGreater(height, 10, "no frame above the client area")
        self.assertLess(height, FRAME_HEIGHT_MOST, "a frame of the program's own under the compositor's")
        # The bar carries the caption: more than a plain band.
        self.assertGreater(len({self.shot.at(column, top + height // 2)
                                for column in range(self.origin[0], self.origin[0] + CLIENT_SIZE[0])}), 2)

    def test_client_area_as_on_x11(self):
        differing = differing_pixels(self.shot, self.origin, self.reference)
        self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ from X11's")

    def test_title_app_id_and_fixed_size(self):
        self.assertEqual(self.app.requests("xdg_toplevel.set_title")[-1], f'"{CAPTION}"')
        self.assertEqual(self.app.requests("xdg_toplevel.set_app_id")[-1], f'"{self.entry_id}"')
        minimum = self.app.requests("xdg_toplevel.set_min_size")[-1]
        self.assertEqual(minimum, self.app.requests("xdg_toplevel.set_max_size")[-1])
        self.assertEqual(minimum, f"{CLIENT_SIZE[0]}, {CLIENT_SIZE[1]}")
        if isinstance(self.compositor, Sway):
            view = self.compositor.view(self.entry_id)
            self.assertEqual(view["shell"], "xdg_shell")
            self.assertEqual(view["border"], "normal", "sway draws its frame")
            self.assertEqual(view["type"], "floating_con" if self.desktop == "sway-floating" else "con")
            self.assertEqual((view["geometry"]["width"], view["geometry"]["height"]), CLIENT_SIZE)

    def test_closing_through_the_frame_ends_the_program(self):
        self.compositor.close_window(self.entry_id)
        self.assertEqual(self.app.process.wait(timeout=15), 0, self.app.printed())
        # The decoration object went before its window, as the protocol asks.
        self.assertNotIn("error", self.app.printed().lower())


class ScaleChange(unittest.TestCase):
    """sway's output going from scale 1 to 2 under the running program: the
    window follows, as crisp as a window started at scale 2."""

    ENTRY = "org.example.pimarok"

    def setUp(self):
        missing = tools_missing("sway", "swaymsg", "grim", "setpriv")
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))
        # Room for the window at scale 2.
        self.sway = Sway(width=1400, height=1000)
        self.addCleanup(self.sway.close)

    def start(self):
        app = WaylandProgram(self.sway, PROGRAM, unprivileged=True)
        self.addCleanup(app.close)
        return app

    def wait_for_picture(self, app, scale):
        def shown():
            if app.process.poll() is not None:
                raise AssertionError(f"the program ended with {app.process.returncode}:\n{app.printed()}")
            if (CLIENT_SIZE[0] * scale, CLIENT_SIZE[1] * scale) not in app.buffer_sizes():
                return None
            shot = self.sway.screenshot()
            origin = find_client_area(shot)
            if origin and shot.at(origin[0] + 496 * scale, origin[1] + 54 * scale) == GREEN:
                return origin, shot
            return None
        return wait_until(shown, what=f"the window at scale {scale}")

    def test_window_follows_a_new_scale(self):
        running = self.start()
        self.wait_for_picture(running, 1)
        self.sway.swaymsg("output", "HEADLESS-1", "scale", "2")
        # sway 1.10 keeps a floating window at its place in the output's
        # logical pixels, half of which are left at scale 2: moved back in
        # view, it shows whole.
        self.sway.swaymsg(f'[app_id="{self.ENTRY}"]', "move", "position", "center")
        origin, followed = self.wait_for_picture(running, 2)
        # Still in the compositor's frame, asked for again for the new window.
        self.assertEqual(running.events("zxdg_toplevel_decoration_v1.configure")[-1], SERVER_SIDE)
        self.assertEqual(self.sway.view(self.ENTRY)["border"], "normal")
        self.sway.close_window(self.ENTRY)
        self.assertEqual(running.process.wait(timeout=15), 0, running.printed())

        fresh = self.start()
        fresh_origin, started = self.wait_for_picture(fresh, 2)
        differing = differing_pixels(followed, origin, started, fresh_origin, scale=2)
        self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ from a start at scale 2")


def load_tests(loader, tests, pattern):
    chosen = sys.argv[1] if len(sys.argv) > 1 else None
    suite = unittest.TestSuite()
    for name in DESKTOPS:
        if chosen in (None, name):
            case = type(name.replace("-", "_"), (ServerFrame, unittest.TestCase), {"desktop": name})
            suite.addTests(loader.loadTestsFromTestCase(case))
    if chosen in (None, "sway-scale"):
        suite.addTests(loader.loadTestsFromTestCase(ScaleChange))
    return suite


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
