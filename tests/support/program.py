# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program in a private X server, driven as a person would: pointer
clicks and typing through xdotool, the clipboard through xclip, and
screenshots (xwd, converted by ImageMagick) read pixel by pixel."""

import shutil
import subprocess
import tempfile
import time

from support.design import CAPTION_END, ENTER_BUTTON, ENTRY_BOX, GREEN, cell_centre
from support.processes import end_child, run, wait_until
from support.x11 import Screenshot, send_close_request


class Program:
    """The real program in the X server, and the person in front of it."""

    def __init__(self, server, executable, extra_env=None, scale=1):
        self.server = server
        self.scale = scale
        env = dict(server.env, **(extra_env or {}))
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([executable], env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.errors)
        self.window = run("xdotool", "search", "--sync", "--onlyvisible", "--name",
                          CAPTION_END, env=server.env).stdout.split()[0]
        self.wait_until(lambda: self.pixel(*cell_centre(24)) == GREEN)
        run("xdotool", "windowfocus", "--sync", self.window, env=server.env)

    def close(self):
        """Closes the window as its close button would and returns what the
        program printed on its error stream; the program must exit with 0."""
        try:
            if self.process.poll() is None:
                send_close_request(self.server.display, int(self.window))
                try:
                    self.process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
                    raise AssertionError("the program did not end when its window was closed")
            self.errors.seek(0)
            printed = self.errors.read().decode("utf-8", "replace")
            if self.process.returncode != 0 or "Sanitizer" in printed or "runtime error:" in printed:
                raise AssertionError(f"the program ended with {self.process.returncode}:\n{printed}")
            return printed
        finally:
            self.errors.close()

    def alive(self):
        return self.process.poll() is None

    def xdotool(self, *arguments):
        return run("xdotool", *arguments, env=self.server.env).stdout

    def device(self, logical):
        """A logical pixel coordinate in the window's device pixels; the scale may be fractional."""
        return int(logical * self.scale + 0.5)

    # -- what a person does -------------------------------------------------

    def click(self, x, y):
        """Clicks the point (x, y) of the window, in its logical pixels."""
        # No --sync: it waits for the pointer to move, forever when it is there already.
        self.xdotool("mousemove", "--window", self.window, str(self.device(x)), str(self.device(y)),
                     "click", "--delay", "10", "1")
        self.settle()

    def click_cell(self, i):
        self.click(*cell_centre(i))

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)
        self.settle()

    def key(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)
        self.settle()

    def paste(self, text):
        """Puts `text` on the clipboard and pastes it into the focused control
        with Ctrl+V, once xclip is seen to own the clipboard; xclip is ended
        when the paste has been drawn."""
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"],
                                 env=self.server.env, stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            owner.stdin.write(text.encode("utf-8"))
            owner.stdin.close()
            wait_until(lambda: run("xclip", "-selection", "clipboard", "-o",
                                   env=self.server.env).stdout == text,
                       what="xclip owning the clipboard")
            self.key("ctrl+v")
        finally:
            end_child(owner, grace=1)

    def enter_message(self, text, start=None):
        """Places `text` as a person does, and waits until "Въведи" has done
        its work: it empties the entry box last, in the same turn as it
        writes the cells, so an empty box means the cells are drawn too."""
        if start is not None:
            self.click_cell(start)
        self.click(*ENTRY_BOX)
        self.type(text)
        self.press_enter()

    def press_enter(self):
        """Clicks "Въведи" and waits until it has emptied the entry box."""
        self.click(*ENTER_BUTTON)
        self.wait_until(self.entry_box_empty)

    def entry_box_empty(self):
        """Whether the middle of the entry box, where its centred text would
        be, is of one colour (a blinking caret there counts as text, so that
        a focused empty box is seen empty once the caret is off)."""
        left, top = self.device(ENTRY_BOX[0] - 60), self.device(ENTRY_BOX[1] - 7)
        middle = self.screenshot().region(left, top, self.device(120), self.device(14))
        return len({colour for row in middle for colour in row}) == 1

    def settle(self, timeout=5.0):
        """Waits until the program has handled what was sent to it and its
        picture has stopped changing. X delivers the events in order, so only
        the last action can still be under way. The entry box is left out of
        the comparison: its caret blinks."""
        time.sleep(0.1)
        deadline = time.monotonic() + timeout
        previous = None
        while time.monotonic() < deadline:
            shot = self.screenshot()
            picture = shot.data[:3 * shot.width * self.device(96)] + shot.data[3 * shot.width * self.device(124):]
            if picture == previous:
                return
            previous = picture
            time.sleep(0.05)

    # -- what a person sees -------------------------------------------------

    def screenshot(self):
        return Screenshot.of_window(self.server.env, self.window)

    def pixel(self, x, y):
        return self.screenshot().at(int((x + 0.5) * self.scale), int((y + 0.5) * self.scale))

    def cell_colour(self, i, shot=None):
        shot = shot or self.screenshot()
        x, y = cell_centre(i)
        # Sample near the cell's bottom edge, below any character's glyph.
        return shot.at(self.device(x), self.device(y + 10))

    def cell_colours(self):
        shot = self.screenshot()
        return [self.cell_colour(i, shot) for i in range(25)]

    def wait_until(self, condition, timeout=30.0):
        wait_until(condition, timeout, "the window's expected state")

    def properties(self, *names):
        return run("xprop", "-id", self.window, *names, env=self.server.env).stdout

    def geometry(self):
        info = run("xwininfo", "-id", self.window, env=self.server.env).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return int(fields["Width"]), int(fields["Height"])


def tools_missing():
    return [tool for tool in ("Xvfb", "xdotool", "xwd", "convert", "xprop", "xwininfo", "xclip", "setxkbmap")
            if shutil.which(tool) is None]
