# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Context menus as a person sees them on an X server, the program's own or
Wine's windows on it: a right click opens one, which shows as a new window
over the others; its picture is read once it has stopped changing, and
Escape closes it."""

from Xlib import X, error as xerror

from support.processes import run, wait_until
from support.x11 import Screenshot


def shown_windows(driver):
    """The windows on the screen: the root window's children that are mapped."""
    shown = set()
    for child in driver.root.query_tree().children:
        try:
            if child.get_attributes().map_state == X.IsViewable:
                shown.add(child.id)
        except xerror.XError:
            pass  # gone meanwhile
    return shown


class Menu:
    """A menu on the screen: its window and its picture, as rows of
    blue, green, red and an unused byte a pixel."""

    def __init__(self, driver, window_id, screen_before):
        self.window = driver.window(window_id)
        geometry = self.window.get_geometry()
        self.size = (geometry.width, geometry.height)
        left, top = driver.origin(self.window)
        stride = 4 * driver.root.get_geometry().width
        self._beneath = b"".join(screen_before[stride * y + 4 * left:stride * y + 4 * (left + geometry.width)]
                                 for y in range(top, top + geometry.height))
        self.picture = wait_until(self._settled, what="the menu drawn")

    def _settled(self):
        """The picture, once drawn (until then a new window may show what
        was beneath it) and two in a row are the same (a menu may fade in)."""
        first = self._take()
        second = self._take()
        return second if second != self._beneath and first == second else None

    def _take(self):
        return bytes(self.window.get_image(0, 0, *self.size, X.ZPixmap, 0xFFFFFFFF).data)

    def screenshot(self):
        width, height = self.size
        rgb = bytearray(3 * width * height)
        rgb[0::3], rgb[1::3], rgb[2::3] = self.picture[2::4], self.picture[1::4], self.picture[0::4]
        return Screenshot(width, height, bytes(rgb))

    def looks_like(self, other):
        return self.size == other.size and self.picture == other.picture


def open_menu(driver, x, y):
    """Right-clicks (x, y) of the screen and gives the menu that shows."""
    before = shown_windows(driver)
    geometry = driver.root.get_geometry()
    screen = bytes(driver.root.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data)
    driver.click(x, y, button=3)
    driver.flush()
    window_id = wait_until(lambda: next(iter(shown_windows(driver) - before), None), what="a menu shown")
    return Menu(driver, window_id, screen)


def close_menu(driver, menu):
    """Closes the menu with Escape, as a person does, and waits until it is gone."""
    driver.key("Escape")
    driver.flush()
    wait_until(lambda: menu.window.id not in shown_windows(driver), what="the menu closed")


def helper_windows(name, env, helper, errors):
    """The shown windows named `name` of a helper program beside the one
    tested (its plain Qt counterpart), while it runs; a helper that has
    ended fails the test with what it wrote to `errors`."""
    if helper.poll() is not None:
        errors.seek(0)
        raise AssertionError(f"the helper ended with {helper.returncode}: {errors.read()!r}")
    return run("xdotool", "search", "--onlyvisible", "--name", name, env=env, check=False).stdout.split()
