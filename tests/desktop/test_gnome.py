#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program on GNOME Shell, headless, as GNOME's users run it: the
title bar it draws for itself there (the shell frames no Wayland window),
with GNOME's title-bar font and the height of GTK's header bars, its caption
whole or elided but never cut; and the monitor's scale changing under the
running program, in each layout the shell offers (GNOME's default, in the
device's pixels, and its fractional scaling, in logical ones), followed as
crisp as a start at the new scale. Argument: bar or scale."""

import os
import subprocess
import sys
import unittest

from desktops import (BUTTON_ROOM, CLOSE_BUTTON_MARGIN, CLOSE_BUTTON_WIDTH, GnomeShell, WaylandProgram,
                      check_own_title_bar, differing_pixels, own_title_bar_height, settled, tools_missing, window_shown)
from support.design import CLIENT_SIZE

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")

# A GTK 4 window with a header bar, as GNOME's own applications have, on the
# test's GNOME: the height GTK gives its bar there.
GTK_WINDOW = r"""
import gi
gi.require_version("Gtk", "4.0")
from gi.repository import GLib, Gtk

def shown(application):
    window = Gtk.ApplicationWindow(application=application, title="GTK")
    bar = Gtk.HeaderBar()
    window.set_titlebar(bar)
    window.present()

    def measured():
        if bar.get_height() <= 0:
            return True
        print(bar.get_height(), flush=True)
        application.quit()
        return False
    GLib.timeout_add(100, measured)

application = Gtk.Application(application_id="org.example.pimarok.gtk-neighbour")
application.connect("activate", shown)
application.run([])
"""


def gtk_header_bar_height(shell):
    """The height of the header bar of a GTK window shown beside the program."""
    shown = subprocess.run([sys.executable, "-c", GTK_WINDOW], env=dict(shell.env, GDK_BACKEND="wayland"),
                           capture_output=True, text=True, timeout=60, check=True)
    return int(shown.stdout.split()[-1])

# Room left and right of the icon, its size, and the room left of the close
# button where other desktops have more buttons.
ICON_ROOM = 5 + 22 + 5
CLOSE_ROOM = BUTTON_ROOM


def missing_tools():
    missing = tools_missing("gnome-shell", "gsettings")
    try:
        import importlib
        import gi
        gi.require_version("Gtk", "4.0")
        for module in ("gi.repository.Gio", "gi.repository.Gtk"):
            importlib.import_module(module)
    except (ImportError, ValueError):
        missing.append("python3-gi with GTK 4 (gir1.2-gtk-4.0)")
    return missing


class GnomeCase(unittest.TestCase):
    settings = None

    def setUp(self):
        missing = missing_tools()
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))

    def start_shell(self, settings=None):
        shell = GnomeShell(settings=settings)
        self.addCleanup(shell.close)
        return shell

    def start(self, shell):
        app = WaylandProgram(shell, PROGRAM)
        self.addCleanup(app.close)
        return app

    def picture(self, shell, app, scale=1):
        """The screen once the window shows at `scale`, and its client area's top left."""
        def sized():
            size = app.last_buffer_size()
            return size and size[0] >= CLIENT_SIZE[0] * scale
        return settled(window_shown(app, shell.screenshot, scale, sized), what=f"the window at scale {scale}")


class OwnTitleBar(GnomeCase):
    # GNOME's default (its interface font, bold), and a title-bar font of its
    # own at which the caption is too wide for the bar and is elided.
    FONTS = (None, "'Sans Bold 16'")

    def test_bar_follows_gnome_and_caption_is_never_cut(self):
        for font in self.FONTS:
            with self.subTest(titlebar_font=font or "GNOME's own"):
                settings = ({"org/gnome/desktop/wm/preferences": {"titlebar-uses-system-font": "false",
                                                                  "titlebar-font": font}} if font else None)
                shell = GnomeShell(settings=settings)
                try:
                    app = WaylandProgram(shell, PROGRAM)
                    try:
                        origin, shot = self.picture(shell, app)
                        height = own_title_bar_height(app)
                        # As high as the GTK windows beside it, or higher for a larger font.
                        gtk_height = gtk_header_bar_height(shell)
                        self.assertGreaterEqual(height, gtk_height)
                        if font is None:
                            self.assertEqual(height, gtk_height)
                        check_own_title_bar(self, shot, origin, height)
                        self.check_caption_whole_letters(shot, origin, height)
                    finally:
                        app.close()
                finally:
                    shell.close()

    def check_caption_whole_letters(self, shot, origin, height):
        """The caption's ink keeps clear of both ends of the room the bar
        gives it: no letter is cut off at either end."""
        left, bottom = origin
        top = bottom - height
        room = (left + ICON_ROOM, left + CLIENT_SIZE[0] - CLOSE_BUTTON_MARGIN - CLOSE_BUTTON_WIDTH - CLOSE_ROOM)
        background = shot.at(left + 40, top + 2)
        ink = [x for x in range(*room) if any(shot.at(x, y) != background for y in range(top + 4, bottom - 4))]
        self.assertTrue(ink, "no caption")
        self.assertGreater(ink[0], room[0], "the caption is cut at its start")
        self.assertLess(ink[-1], room[1] - 1, "the caption is cut at its end")


class ScaleChange(GnomeCase):
    """The monitor going from scale 1 to 2 and back under the running
    program, in each layout the shell offers."""

    def layouts(self):
        """GNOME's default layout, in the device's pixels, and its
        fractional scaling, in logical ones: where the shell lets the layout
        change, asked for; where not, the experimental feature that gives it."""
        fractional = {"org/gnome/mutter": {"experimental-features": "['scale-monitor-framebuffer']"}}
        return (("default", False, None), ("fractional", True, fractional))

    def shell_in(self, logical, settings):
        shell = self.start_shell(settings)
        if "supports-changing-layout-mode" in shell.display_state()[3]:
            shell.set_scale(1.0, logical_layout=logical)
        self.assertEqual(shell.layout_is_logical(), logical)
        return shell

    def test_new_scale_is_followed_as_a_fresh_start(self):
        for name, logical, settings in self.layouts():
            with self.subTest(layout=name):
                shell = self.shell_in(logical, settings)
                running = self.start(shell)
                at_one = self.picture(shell, running)
                shell.set_scale(2.0)
                followed = self.picture(shell, running, 2)
                shell.set_scale(1.0)
                back = self.picture(shell, running)
                # The same window, or (where Qt takes a new scale only in a
                # new window) one new window for each new scale, not more.
                self.assertLessEqual(len(running.requests("xdg_surface.get_toplevel")), 3)
                running.close()
                differing = differing_pixels(back[1], back[0], at_one[1], at_one[0])
                self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ from the start at scale 1")

                shell.set_scale(2.0)
                fresh = self.start(shell)
                started = self.picture(shell, fresh, 2)
                differing = differing_pixels(followed[1], followed[0], started[1], started[0], scale=2)
                self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ from a start at scale 2")
                fresh.close()


def load_tests(loader, tests, pattern):
    chosen = sys.argv[1] if len(sys.argv) > 1 else None
    suite = unittest.TestSuite()
    for name, case in (("bar", OwnTitleBar), ("scale", ScaleChange)):
        if chosen in (None, name):
            suite.addTests(loader.loadTestsFromTestCase(case))
    return suite


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
