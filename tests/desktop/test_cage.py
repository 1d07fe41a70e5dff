#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program under cage, Debian's kiosk compositor, as a kiosk runs
it: cage keeps its one window maximised whatever the window asks, and
answers that the client draws its own frame. The program keeps its designed
size inside the output and stays idle, shows its own title bar, and says in
one line of its own when the compositor dies."""

import os
import signal
import unittest

from desktops import (OWN_BORDER, Cage, check_idle, check_own_title_bar, client_area_drawn, describe_status,
                      own_title_bar_height, tools_missing)
from support.design import CLIENT_SIZE, LAVENDER
from support.processes import wait_until

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")


class OnCage(unittest.TestCase):
    def setUp(self):
        missing = tools_missing("cage", "grim", "setpriv")
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))
        self.cage = Cage(PROGRAM)
        self.addCleanup(self.cage.close)
        wait_until(lambda: self.cage.events("wl_registry.global"), what="the compositor's globals")
        # Older cages may not offer wlroots' screencopy, which grim needs.
        self.sees_screen = self.cage.offers("zwlr_screencopy_manager_v1")
        self.origin, self.shot = wait_until(self.window_shown, what="the window on the screen")

    def window_shown(self):
        status = self.cage.status()
        if status is not None:
            raise AssertionError(f"the program ended with {describe_status(status)}:\n{self.cage.printed()}")
        if not self.sees_screen:
            return (None, None) if self.cage.buffer_sizes() else None
        shot = self.cage.screenshot()
        origin = client_area_drawn(shot)
        return (origin, shot) if origin else None

    def test_keeps_its_size_and_stays_idle(self):
        height = CLIENT_SIZE[1] + own_title_bar_height(self.cage) + 2 * OWN_BORDER
        frame = (CLIENT_SIZE[0] + 2 * OWN_BORDER, height)
        if self.sees_screen:
            # The client area at its designed size, in the frame's border.
            x, y = self.origin
            self.assertEqual(self.shot.at(x + CLIENT_SIZE[0] - 1, y + CLIENT_SIZE[1] - 1), LAVENDER)
            self.assertNotEqual(self.shot.at(x + CLIENT_SIZE[0], y + CLIENT_SIZE[1] - 1), LAVENDER)
            self.assertNotEqual(self.shot.at(x + CLIENT_SIZE[0] - 1, y + CLIENT_SIZE[1]), LAVENDER)
        self.assertEqual(self.cage.buffer_sizes(), {frame})

        check_idle(self, self.cage, {"the program": self.cage.pid, "cage": self.cage.process.pid})
        # Still shown at its size, in the state cage keeps it in.
        self.assertEqual(self.cage.buffer_sizes(), {frame})

    def test_own_title_bar(self):
        bar = own_title_bar_height(self.cage)
        if not self.sees_screen:
            self.assertGreater(bar, 0, "no title bar of the program's own")
            self.skipTest("cage offers no screencopy: the bar's pixels cannot be seen")
        check_own_title_bar(self, self.shot, self.origin, bar)
        # One bar: the frame's top border right above it, the output's edge.
        self.assertEqual(self.origin[1] - bar - OWN_BORDER, 0)

    def test_compositor_death_said_in_one_line(self):
        # Killed as a crash kills it, and ended as its user ends it.
        for how in (signal.SIGKILL, signal.SIGTERM):
            with self.subTest(signal=how.name):
                if how != signal.SIGKILL:
                    self.cage.close()
                    self.cage = Cage(PROGRAM)
                    self.addCleanup(self.cage.close)
                    wait_until(self.window_shown, what="the window on the screen")
                os.kill(self.cage.process.pid, how)
                self.cage.process.wait(timeout=30)
                wait_until(lambda: self.cage.status() is not None, what="the program ending")
                status = self.cage.status()
                printed = self.cage.printed().splitlines()
                self.assertEqual(status, 1, "\n".join(printed))
                self.assertEqual(len(printed), 1, "\n".join(printed))
                self.assertTrue(printed[0].startswith("pimarok: "), printed[0])
                self.assertIn("Wayland", printed[0])
                self.assertIn(f"WAYLAND_DISPLAY={self.cage.env['WAYLAND_DISPLAY']}", printed[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
