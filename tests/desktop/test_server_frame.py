#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program on Wayland compositors that frame windows themselves
(xdg-decoration): sway with the window floating, as sway puts a window of
fixed size, and tiled, and KWin. The program asks for the compositor's frame
and draws no title bar of its own, so that exactly one frame shows, with the
client area as it shows on X11; and on sway, the output's scale changing
while the program runs, to whole and fractional scales. Beside it, a plain
Qt window shows the faults of Qt that the shell works around. Name the
desktop (sway-floating, sway-tiled, kwin, sway-scale) or qt-faults as the
first argument to test that one alone."""

import os
import re
import sys
import unittest

from desktops import (PROTOCOL_OBJECT, KWin, Sway, WaylandProgram, check_idle, check_own_title_bar, client_area_on_x11,
                      desktop_entry, differing_pixels, find_client_area, own_title_bar_height, settled, tools_missing,
                      window_shown)
from support.design import CAPTION, CLIENT_SIZE
from support.processes import wait_until

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
PLAIN_QT_WINDOW = os.environ.get("PIMAROK_PLAIN_QT_WINDOW", "build/tests/plain_qt_window")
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
        # The window gone from the screen, before the next test's comes: a
        # compositor may show it for a moment after the program has ended.
        self.addCleanup(wait_until, lambda: find_client_area(self.compositor.screenshot()) is None,
                        what="the window gone from the screen")
        self.addCleanup(self.app.close)
        self.entry_id, _ = desktop_entry()
        self.origin, self.shot = wait_until(window_shown(self.app, self.compositor.screenshot),
                                            what="the window on the screen")

    def test_one_frame_the_compositors(self):
        # The program asked for the compositor's frame and got it.
        self.assertEqual(self.app.requests("zxdg_toplevel_decoration_v1.set_mode"), [SERVER_SIDE])
        self.assertEqual(self.app.events("zxdg_toplevel_decoration_v1.configure")[-1], SERVER_SIDE)
        # It draws nothing but its client area.
        self.assertEqual(self.app.buffer_sizes(), {CLIENT_SIZE}, "the program drew a frame of its own")
        # Above the client area the compositor's frame, and the desktop above
        # that. A compositor may add its frame a moment after it showed the
        # client area (KWin, to a slow program), moving the window down.
        origin, shot = self.origin, self.shot
        if self.frame_above(shot, origin)[1] <= 10:
            origin, shot = wait_until(self.framed, what="the compositor's frame above the client area")
        top, height = self.frame_above(shot, origin)
        self.assertLess(height, FRAME_HEIGHT_MOST, "a frame of the program's own under the compositor's")
        # The bar carries the caption: more than a plain band.
        self.assertGreater(len({shot.at(column, top + height // 2)
                                for column in range(origin[0], origin[0] + CLIENT_SIZE[0])}), 2)

    def framed(self):
        """The client area's place and the screen, once a frame is above it."""
        shot = self.compositor.screenshot()
        origin = find_client_area(shot)
        if origin and self.frame_above(shot, origin)[1] > 10:
            return origin, shot
        return None

    def frame_above(self, shot, origin):
        """Where the band above the client area begins, and its height."""
        x = origin[0] + CLIENT_SIZE[0] // 2
        column = [shot.at(x, y) for y in range(origin[1])]
        background = shot.at(0, shot.height - 1)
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
        return top, len(column) - top

    def test_idle_when_nothing_happens(self):
        check_idle(self, self.app, {"the program": self.app.process.pid, self.compositor.name: self.compositor.process.pid})

    def test_own_title_bar_while_the_compositor_leaves_the_frame_to_it(self):
        if not isinstance(self.compositor, Sway):
            self.skipTest("only sway can be told to leave a window's frame to it")
        # sway's command for a window that draws its own frame: it answers
        # the client-side mode while the program runs, and later takes the
        # frame back.
        self.compositor.swaymsg(f'[app_id="{self.entry_id}"]', "border", "csd")
        wait_until(self.own_title_bar_shown, timeout=60, what="the program's own title bar")
        self.compositor.swaymsg(f'[app_id="{self.entry_id}"]', "border", "normal")
        wait_until(self.compositors_frame_alone, what="sway's frame alone again, without the program's bar")

    def compositors_frame_alone(self):
        if own_title_bar_height(self.app):
            return False
        framed = self.framed()
        return framed and self.frame_above(framed[1], framed[0])[1] < FRAME_HEIGHT_MOST

    def own_title_bar_shown(self):
        bar = own_title_bar_height(self.app)
        shot = self.compositor.screenshot()
        origin = find_client_area(shot)
        if not bar or not origin:
            return False
        try:
            check_own_title_bar(self, shot, origin, bar)
        except AssertionError:
            return False
        return True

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
        size = (CLIENT_SIZE[0] * scale, CLIENT_SIZE[1] * scale)
        return wait_until(window_shown(app, self.sway.screenshot, scale, lambda: size in app.buffer_sizes()),
                          what=f"the window at scale {scale}")

    def test_window_follows_a_new_scale(self):
        running = self.start()
        self.wait_for_picture(running, 1)
        self.sway.swaymsg("output", "HEADLESS-1", "scale", "2")
        # sway 1.10 keeps a floating window at its place in the output's
        # logical pixels, half of which are left at scale 2: moved back in
        # view, it shows whole. (Where Qt makes the window anew for the new
        # scale, there is a moment without one to move.)
        wait_until(lambda: self.sway.swaymsg(f'[app_id="{self.ENTRY}"]', "move", "position", "center"),
                   what="the window moved into view")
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


class OutputMove(unittest.TestCase):
    """The window moved between sway's two outputs, of scales 1 and 2, in
    both directions: it is drawn at each output's scale, scroll bars'
    arrows and all, as a window started there, and stays the same window."""

    ENTRY = "org.example.pimarok"
    SCALES = {"HEADLESS-1": 1, "HEADLESS-2": 2}

    def setUp(self):
        missing = tools_missing("sway", "swaymsg", "grim", "setpriv")
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))
        self.sway = Sway(width=1400, height=1000, second_scale=2)
        self.addCleanup(self.sway.close)

    def start_on(self, output):
        # A new window opens on the focused output.
        self.sway.swaymsg("focus", "output", output)
        app = WaylandProgram(self.sway, PROGRAM, unprivileged=True)
        self.addCleanup(app.close)
        return app

    def picture_on(self, app, output):
        scale = self.SCALES[output]
        size = (CLIENT_SIZE[0] * scale, CLIENT_SIZE[1] * scale)
        return settled(window_shown(app, lambda: self.sway.screenshot(output), scale,
                                    lambda: app.last_buffer_size() == size),
                       what=f"the window on {output} at scale {scale}")

    def test_moved_window_is_drawn_as_one_started_there(self):
        for start, other in (("HEADLESS-1", "HEADLESS-2"), ("HEADLESS-2", "HEADLESS-1")):
            with self.subTest(moved_from=start, to=other):
                fresh = self.start_on(other)
                started = self.picture_on(fresh, other)
                self.sway.close_window(self.ENTRY)
                self.assertEqual(fresh.process.wait(timeout=15), 0, fresh.printed())

                moved = self.start_on(start)
                self.picture_on(moved, start)
                self.sway.swaymsg(f'[app_id="{self.ENTRY}"]', "move", "container", "to", "output", other)
                origin, shot = self.picture_on(moved, other)
                differing = differing_pixels(shot, origin, started[1], started[0], scale=self.SCALES[other])
                self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ from a start on {other}")
                # The same window, never unmapped and mapped anew.
                self.assertEqual(len(moved.requests("xdg_surface.get_toplevel")), 1)
                self.sway.close_window(self.ENTRY)
                self.assertEqual(moved.process.wait(timeout=15), 0, moved.printed())


class FractionalScales(unittest.TestCase):
    """sway's output at the fractional scales desktops offer, started at and
    changed to under the running program: the window is drawn at the
    screen's own pixels, one pixel of its picture to one of the screen's,
    as crisp as at a whole scale. A compositor that cannot tell a client a
    fractional scale (wp_fractional_scale_v1) leaves every client drawn at
    the next whole scale and shrunk: there it cannot be tried."""

    SCALES = (1.25, 1.5, 1.75)

    def setUp(self):
        missing = tools_missing("sway", "swaymsg", "setpriv")
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))

    def drawn_at(self, app, scale):
        # The window's size in the screen's pixels, half a pixel rounded up.
        size = tuple(int(length * scale + 0.5) for length in CLIENT_SIZE)

        def drawn():
            if app.process.poll() is not None:
                raise AssertionError(f"the program ended with {app.process.returncode}:\n{app.printed()}")
            return size in app.buffer_sizes()
        wait_until(drawn, what=f"the window drawn at {size[0]} by {size[1]} pixels (scale {scale})")
        # Shown at its own size in the output's logical pixels.
        self.assertEqual(app.requests("wp_viewport.set_destination")[-1], f"{CLIENT_SIZE[0]}, {CLIENT_SIZE[1]}")

    def start(self, sway):
        app = WaylandProgram(sway, PROGRAM, unprivileged=True)
        self.addCleanup(app.close)
        wait_until(lambda: app.events("wl_registry.global"), what="the compositor's globals")
        if not any('"wp_fractional_scale_manager_v1"' in offered for offered in app.events("wl_registry.global")):
            self.skipTest("the compositor offers no fractional scales (wp_fractional_scale_v1)")
        return app

    def test_drawn_at_the_screens_pixels(self):
        for scale in self.SCALES:
            with self.subTest(started_at=scale):
                sway = Sway(width=1400, height=1000, scale=scale)
                try:
                    app = self.start(sway)
                    self.drawn_at(app, scale)
                    app.close()
                finally:
                    sway.close()
        sway = Sway(width=1400, height=1000)
        self.addCleanup(sway.close)
        app = self.start(sway)
        self.drawn_at(app, 1)
        for scale in self.SCALES:
            with self.subTest(changed_to=scale):
                sway.swaymsg("output", "HEADLESS-1", "scale", str(scale))
                self.drawn_at(app, scale)


class QtFaults(unittest.TestCase):
    """A plain Qt window of fixed size, without the program's workarounds, on
    sway, floating or tiled: each fault of Qt that the shell works around on
    this Qt is still there, and where the shell works one around no longer,
    Qt does right by itself. A Qt that mends a fault fails here, and its
    workaround can go."""

    SIZE = (300, 200)

    def setUp(self):
        missing = tools_missing("sway", "swaymsg", "setpriv")
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))

    def start(self, tiled):
        """The plain window on a sway of its own, tiled or floating."""
        self.sway = Sway(tiled=tiled)
        self.addCleanup(self.sway.close)
        self.window = WaylandProgram(self.sway, PLAIN_QT_WINDOW, unprivileged=True)
        self.addCleanup(self.window.close)
        self.worked_around = wait_until(self.named_faults, what="the plain window naming the faults")

    def named_faults(self):
        if self.window.process.poll() is not None:
            raise AssertionError(f"the plain window ended with {self.window.process.returncode}:\n"
                                 + self.window.printed())
        named = re.search(r"worked around: (.*)", self.window.printed())
        return {fault: value == "1" for fault, value in re.findall(r"([\w-]+)=(\d)", named.group(1))} if named else None

    def commits(self):
        """Each commit of the window's surface with a buffer: the window
        geometry and the size of the buffer, and the protocol messages before it."""
        sizes, geometry, attached, before, commits = {}, None, None, [], []
        for message in self.window.messages():
            before.append(message)
            if (message.interface, message.name) == ("wl_shm_pool", "create_buffer"):
                made = message.arguments.split(", ")
                sizes[re.search(PROTOCOL_OBJECT, made[0]).group(1)] = (int(made[2]), int(made[3]))
            elif (message.interface, message.name) == ("xdg_surface", "set_window_geometry"):
                geometry = tuple(int(value) for value in message.arguments.split(", ")[2:])
            elif (message.interface, message.name) == ("wl_surface", "attach"):
                buffer = re.search(PROTOCOL_OBJECT, message.arguments)
                attached = sizes.get(buffer.group(1)) if buffer else None
            elif (message.interface, message.name) == ("wl_surface", "commit") and attached and geometry:
                commits.append((geometry, attached, list(before)))
        return commits

    def test_decoration_mode_is_asked_for(self):
        self.start(tiled=False)
        wait_until(self.commits, what="the plain window's first buffer")
        self.assertTrue(self.window.requests("zxdg_decoration_manager_v1.get_toplevel_decoration"),
                        "Qt made no decoration object of its own")
        asked = self.window.requests("zxdg_toplevel_decoration_v1.set_mode")
        if self.worked_around["leaves-decoration-mode-unset"]:
            self.assertEqual(asked, [], "Qt asks for a decoration mode now")
        else:
            self.assertIn(SERVER_SIDE, asked)

    def test_configured_size_is_bounded_by_the_window(self):
        self.start(tiled=True)

        def tiled():
            """The window geometry first committed after the window took a
            configure of its tile's size."""
            tile = serial = answered = geometry = None
            for message in self.window.messages():
                call = (message.sent, message.interface, message.name)
                if call == (False, "xdg_toplevel", "configure") and tile is None:
                    size = tuple(int(value) for value in message.arguments.split(", ")[:2])
                    tile = size if size[0] > self.SIZE[0] else None
                elif call == (False, "xdg_surface", "configure") and tile and serial is None:
                    serial = message.arguments
                elif call == (True, "xdg_surface", "ack_configure") and serial and message.arguments == serial:
                    answered = True
                elif call == (True, "xdg_surface", "set_window_geometry"):
                    geometry = tuple(int(value) for value in message.arguments.split(", ")[2:])
                elif call == (True, "wl_surface", "commit") and answered:
                    return geometry
            return None

        geometry = wait_until(tiled, what="the plain window's answer to its tile")
        if self.worked_around["takes-unbounded-configured-size"]:
            self.assertNotEqual(geometry, self.SIZE, "Qt keeps the window's own size now")
        else:
            self.assertEqual(geometry, self.SIZE)

    def test_new_output_scale_is_followed(self):
        # Floating, as the program's window: a tiled one is configured anew
        # when the scale changes, and Qt then takes the new scale.
        self.start(tiled=False)
        wait_until(self.commits, what="the plain window's first buffer")
        # On the output, before its scale changes: Qt takes the scale of an
        # output that its window enters.
        wait_until(lambda: self.window.events("wl_surface.enter"), what="the plain window on the output")
        self.sway.swaymsg("output", "HEADLESS-1", "scale", "2")

        def after_the_new_scale():
            for geometry, buffer, before in self.commits():
                if any(not message.sent and (message.interface, message.name, message.arguments)
                       == ("wl_output", "scale", "2") for message in before):
                    if self.worked_around["keeps-old-buffer-scale"] or buffer == tuple(2 * n for n in geometry):
                        return geometry, buffer
            return None

        geometry, buffer = wait_until(after_the_new_scale, what="a buffer after the new scale")
        if self.worked_around["keeps-old-buffer-scale"]:
            self.assertEqual(buffer, geometry, "Qt follows a new scale by itself now")


def load_tests(loader, tests, pattern):
    chosen = sys.argv[1] if len(sys.argv) > 1 else None
    suite = unittest.TestSuite()
    for name in DESKTOPS:
        if chosen in (None, name):
            case = type(name.replace("-", "_"), (ServerFrame, unittest.TestCase), {"desktop": name})
            suite.addTests(loader.loadTestsFromTestCase(case))
    if chosen in (None, "sway-scale"):
        suite.addTests(loader.loadTestsFromTestCase(ScaleChange))
        suite.addTests(loader.loadTestsFromTestCase(FractionalScales))
        suite.addTests(loader.loadTestsFromTestCase(OutputMove))
    if chosen in (None, "qt-faults"):
        suite.addTests(loader.loadTestsFromTestCase(QtFaults))
    return suite


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
