# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The Windows program under Wine in a Windows of its own, and the person in
front of it: pointer and real key events through XTEST, Cyrillic through the
Bulgarian group of a us,bg XKB layout (Wine follows the layout, not remapped
keycodes), the clipboard owned on the X side (Wine hands it to Windows'
clipboard), and pictures of the window."""

import os
import pathlib
import subprocess
import tempfile
import time

from wine_session import WineSession
from support.design import CAPTION_END, CLIENT_SIZE, GREEN, cell_centre
from support.x11 import Screenshot, send_close_request
from support.xtest_driver import ClipboardOwner, XTestDriver

PROGRAM = os.environ.get("PIMAROK_WINDOWS_PROGRAM", "build-windows/Pimarok/pimarok.exe")
SHOTS = pathlib.Path(os.environ.get("PIMAROK_SHOTS", "build-windows/shots"))

_LOWER = "абвгдежзийклмнопрстуфхцчшщъьюя"
_NAMES = ("a be ve ghe de ie zhe ze i shorti ka el em en o pe er es te u ef ha tse che sha shcha "
          "hardsign softsign yu ya").split()
_KEYSYMS = {**{letter: f"Cyrillic_{name}" for letter, name in zip(_LOWER, _NAMES)},
            **{letter.upper(): f"Cyrillic_{name.upper()}" for letter, name in zip(_LOWER, _NAMES)},
            " ": "space", "!": "exclam", ".": "period", ",": "comma"}


def keysym(character):
    return _KEYSYMS.get(character, character)


class WineProgram:
    """Starts the program in a new WineSession; `registry` as for it."""

    def __init__(self, registry=None, program=PROGRAM, dpi=96, replace_fonts=True, arguments=()):
        """`dpi`: Windows' display scaling as dots per inch (96 is 100 %);
        `replace_fonts` as for WineSession; `arguments`: the program's
        command line."""
        self.scale = dpi / 96
        self.size = (round(CLIENT_SIZE[0] * self.scale), round(CLIENT_SIZE[1] * self.scale))
        if dpi != 96:
            registry = dict(registry or {})
            registry[r"HKEY_CURRENT_USER\Control Panel\Desktop"] = {"LogPixels": dpi}
        self.session = WineSession(registry=registry, keyboard="us,bg", replace_fonts=replace_fonts)
        self.process = None
        self.driver = self.clipboard = self.errors = None
        try:
            self.driver = XTestDriver(self.session.display)
            self.errors = tempfile.TemporaryFile()
            started = time.monotonic()
            self.process = self.session.start(str(pathlib.Path(program).resolve()), *arguments,
                                              stdout=subprocess.DEVNULL, stderr=self.errors)
            self.window = self._find_window()
            self._client_offset()
            last_cell = cell_centre(24)
            self.wait_until(lambda: self.pixel(int(last_cell[0] * self.scale), int(last_cell[1] * self.scale))
                            == GREEN)
            # From the start of Wine's loader to the first frame with the row.
            self.start_up = time.monotonic() - started
            self.x_window = self.driver.window(self.window)
            self.clipboard = ClipboardOwner(self.session.display)
        except BaseException:
            self.close(check=False)
            raise

    def _find_window(self, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended at start-up with {self.process.returncode}")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", CAPTION_END],
                                   env=self.session.env, capture_output=True, text=True, timeout=30)
            if found.stdout.split():
                return found.stdout.split()[0]
            time.sleep(0.1)
        raise AssertionError("the program's window did not appear")

    def _client_offset(self):
        """Where the client area lies in the X window: at (0, 0) when Wine
        leaves the frame to the window manager, inside the frame when Wine
        draws the frame itself. The frame is as wide on the left, right and
        bottom; the caption adds to the top."""
        width, height = self.geometry()
        side = (width - self.size[0]) // 2
        self.client = (side, height - self.size[1] - side)

    def close(self, check=True):
        """Closes the window as its close button would; the program must end
        with status 0. Ends everything of the session in any case."""
        try:
            if self.process is not None and self.process.poll() is None and check:
                send_close_request(self.session.display, int(self.window))
                try:
                    self.process.wait(timeout=30)
                except subprocess.TimeoutExpired as expired:
                    raise AssertionError("the program did not end when its window was closed") from expired
                if self.process.returncode != 0:
                    self.errors.seek(0)
                    raise AssertionError(f"the program ended with {self.process.returncode}:\n"
                                         + self.errors.read().decode("utf-8", "replace"))
        finally:
            if self.clipboard is not None:
                self.clipboard.close()
            if self.driver is not None:
                self.driver.close()
            self.session.close()
            if self.process is not None and self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            if self.errors is not None:
                self.errors.close()

    # -- what a person does -------------------------------------------------

    def click(self, x, y):
        """Clicks the point (x, y) of the window's client area."""
        left, top = self.driver.origin(self.x_window)
        self.driver.click(left + self.client[0] + x, top + self.client[1] + y)
        self.settle()

    def type(self, text):
        for character in text:
            self.driver.key(keysym(character))
        self.settle()

    def key(self, combination):
        self.driver.key(combination)
        self.settle()

    def paste(self, text):
        # A new owner for each text: Wine keeps what it last read from an
        # owner that stays the same, as Windows' clipboard would.
        self.clipboard.close()
        self.clipboard = None
        self.clipboard = ClipboardOwner(self.session.display, text)
        # Wine follows a new owner from a thread of its own, asking what it
        # offers; a paste before that would give what the last owner had.
        deadline = time.monotonic() + 10
        while self.clipboard.targets_asked == 0 and time.monotonic() < deadline:
            time.sleep(0.02)
        self.key("ctrl+v")

    def paste_into_entry_box(self, text):
        """Pastes into the empty entry box and waits until Wine has fetched
        the text from the X clipboard and the box shows it: that happens
        after the key, and the box is left out of settle()."""
        self.paste(text)
        self.wait_until(lambda: self.entry_box_ink() > 40, timeout=30)

    def entry_box_ink(self):
        """How many dark pixels the entry box shows: a caret has about 20."""
        shot = self.screenshot()
        return sum(1 for y in range(98, 122) for x in range(138, 440) if sum(shot.at(x, y)) < 240)

    def settle(self, timeout=10.0):
        """Waits until the window's picture stops changing; the entry box,
        whose caret blinks, is left out."""
        self.driver.round_trip()
        time.sleep(0.15)
        deadline = time.monotonic() + timeout
        previous = None
        while time.monotonic() < deadline:
            shot = self.screenshot()
            picture = shot.data[:3 * shot.width * 96] + shot.data[3 * shot.width * 124:]
            if picture == previous:
                return
            previous = picture
            time.sleep(0.1)

    # -- what a person sees -------------------------------------------------

    def frame_screenshot(self):
        """The whole X window, with the frame when Wine draws it."""
        return Screenshot.of_window(self.session.env, self.window)

    def screenshot(self):
        """The client area."""
        shot = self.frame_screenshot()
        left, top = self.client
        if (left, top) == (0, 0):
            return shot
        width, height = self.size
        rows = [shot.data[3 * ((top + y) * shot.width + left):3 * ((top + y) * shot.width + left + width)]
                for y in range(height)]
        return Screenshot(width, height, b"".join(rows))

    def pixel(self, x, y):
        return self.screenshot().at(x, y)

    def cell_colours(self, shot=None):
        shot = shot or self.screenshot()
        return [shot.at(cell_centre(i)[0], cell_centre(i)[1] + 10) for i in range(25)]

    def geometry(self):
        info = subprocess.run(["xwininfo", "-id", self.window], env=self.session.env, capture_output=True,
                              text=True, check=True, timeout=30).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return int(fields["Width"]), int(fields["Height"])

    def ended(self):
        """Why the program is no longer there, or None while it runs: it has
        ended, or it has crashed and Wine's debugger holds what is left."""
        self.errors.seek(0)
        printed = self.errors.read().decode("utf-8", "replace")
        if self.process.poll() is not None:
            return f"the program ended with {self.process.returncode}:\n{printed[-4000:]}"
        if "Unhandled " in printed:
            return f"the program crashed:\n{printed[-4000:]}"
        return None

    def wait_until(self, condition, timeout=60.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process is not None and self.ended():
                raise AssertionError(self.ended())
            try:
                if condition():
                    return
            except subprocess.CalledProcessError:
                pass
            time.sleep(0.1)
        raise AssertionError("the window did not reach the expected state in time")
