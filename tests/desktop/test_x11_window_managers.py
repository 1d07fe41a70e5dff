#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program under real X11 window managers: the hints they read, the
actions they then allow, and what becomes of requests to maximise, fill the
screen, resize and close. Name a window manager (openbox, xfwm4, metacity) as
the first argument to test under that one alone."""

import os
import subprocess
import sys
import unittest

from desktops import WINDOW_MANAGERS, WindowManager, X11Window, desktop_entry, tools_missing
from support.cases import OneServer
from support.design import CAPTION, CLIENT_SIZE, GREEN
from support.processes import end_child, run, wait_until

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")

# Designed places (client area pixels) and colours sampled after every request:
# the controls must be where they were.
SAMPLES = {
    "cell 0": ((24, 54), GREEN),
    "cell 24": ((496, 54), GREEN),
    "button Въведи": ((142, 148), (128, 255, 128)),
    "button Чисти": ((342, 148), (255, 0, 0)),
    "title heading": ((90, 22), (255, 192, 128)),
}

REFUSED_ACTIONS = {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"}
REFUSED_STATES = {"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_FULLSCREEN"}


class UnderWindowManager(OneServer):
    """The tests, run under the window manager named by `manager` (`server`)."""

    manager = None
    tools_missing = staticmethod(tools_missing)

    @classmethod
    def start_server(cls):
        return WindowManager(cls.manager)

    def setUp(self):
        env = self.server.server.env
        self.errors = open(os.devnull, "wb")
        self.addCleanup(self.errors.close)
        self.process = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
        self.addCleanup(end_child, self.process)
        # This program's window alone: the last test's may still be going away.
        window_id = wait_until(lambda: run("xdotool", "search", "--all", "--onlyvisible", "--pid",
                                           str(self.process.pid), "--name", CAPTION, env=env,
                                           check=False).stdout.split(), what="the window mapped")[0]
        self.window = X11Window(env, window_id)
        # Mapped, framed and painted.
        wait_until(lambda: self.window.screenshot().at(496, 54) == GREEN, what="the first picture")

    def assert_as_designed(self, after):
        """The client area has its designed size and the controls their places and colours."""
        wait_until(lambda: (self.window.client_size() == CLIENT_SIZE
                            and not self.window.atoms("_NET_WM_STATE") & REFUSED_STATES),
                   timeout=15, what=f"the designed size after {after}")
        shot = self.window.screenshot()
        for name, ((x, y), colour) in SAMPLES.items():
            self.assertEqual(shot.at(x, y), colour, f"{name} after {after}")

    def test_hints_leave_no_maximise_or_resize_action(self):
        hints = self.window.prop("WM_NORMAL_HINTS")
        self.assertIn("program specified minimum size: 524 by 345", hints)
        self.assertIn("program specified maximum size: 524 by 345", hints)
        allowed = self.window.atoms("_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", allowed)
        self.assertIn("_NET_WM_ACTION_MOVE", allowed)
        self.assertFalse(allowed & REFUSED_ACTIONS, allowed)

    def test_requests_from_outside_leave_the_designed_size(self):
        maximise = ["wmctrl", "-i", "-r", self.window.id, "-b", "add,maximized_vert,maximized_horz"]
        full_screen = ["wmctrl", "-i", "-r", self.window.id, "-b", "add,fullscreen"]
        # Each refused state twice: a request that was granted is no
        # compositor insisting, and the next is answered anew.
        requests = [
            ("maximise", maximise),
            ("maximise again", maximise),
            ("full screen", full_screen),
            ("full screen again", full_screen),
            ("resize by the window manager", ["wmctrl", "-i", "-r", self.window.id, "-e", "0,-1,-1,900,700"]),
            ("resize by a client", ["xdotool", "windowsize", self.window.id, "900", "700"]),
        ]
        for name, command in requests:
            with self.subTest(request=name):
                run(*command, env=self.window.env)
                # A request the window manager takes and one it refuses look
                # alike for a moment; an X round trip later it has been handled.
                run("xprop", "-root", "_NET_ACTIVE_WINDOW", env=self.window.env)
                self.assert_as_designed(name)

    def test_closing_through_the_window_manager_ends_the_program(self):
        run("wmctrl", "-i", "-c", self.window.id, env=self.window.env)
        self.assertEqual(self.process.wait(timeout=10), 0)

    def test_launcher_matches_the_window_class(self):
        instance = self.window.strings("WM_CLASS")[0]
        _, entry = desktop_entry()
        self.assertEqual(entry["StartupWMClass"], instance)
        self.assertEqual(instance, "pimarok")
        self.assertEqual(self.window.strings("_NET_WM_NAME"), [CAPTION])


for _manager in WINDOW_MANAGERS:
    globals()[_manager.capitalize()] = type(_manager.capitalize(), (UnderWindowManager, unittest.TestCase),
                                            {"manager": _manager})


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] in WINDOW_MANAGERS:
        sys.argv[1] = sys.argv[1].capitalize()
    unittest.main(verbosity=2)
