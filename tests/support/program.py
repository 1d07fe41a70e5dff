# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program in a private X server, driven as a person would: pointer
clicks and typing through xdotool, the clipboard through xclip, and
screenshots (xwd, converted by ImageMagick) read pixel by pixel."""

import concurrent.futures
import shutil
import subprocess
import tempfile

from support.cases import OneServer
from support.design import (CAPTION_END, CELL_HEIGHT, CELL_TOP, ENTER_BUTTON, ENTRY_BOX, ENTRY_BOX_AREA, GREEN,
                            cell_centre)
from support.processes import end_child, run, wait_until
from support.x11 import Screenshot, XServer, send_close_request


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
    # X hands the program its input in order, so an action needs no wait of
    # its own: a look at the window waits for what it needs to see.

    def click(self, x, y):
        """Clicks the point (x, y) of the window, in its logical pixels."""
        # No --sync: it waits for the pointer to move, forever when it is there already.
        self.xdotool("mousemove", "--window", self.window, str(self.device(x)), str(self.device(y)),
                     "click", "--delay", "10", "1")

    def click_cell(self, i):
        self.click(*cell_centre(i))

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def paste(self, text, shown=True):
        """Puts `text` on the clipboard and pastes it into the focused control
        with Ctrl+V, once xclip is seen to own the clipboard; xclip is ended
        when the paste shows in the entry box. With `shown` false (a control
        that takes no paste) it is ended at once: the keys after the paste
        reach the program after it."""
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"],
                                 env=self.server.env, stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            owner.stdin.write(text.encode("utf-8"))
            owner.stdin.close()
            wait_until(lambda: run("xclip", "-selection", "clipboard", "-o",
                                   env=self.server.env).stdout == text,
                       what="xclip owning the clipboard")
            before = self.entry_box()
            self.key("ctrl+v")
            if shown:
                wait_until(lambda: caret_columns(before, self.entry_box()) is None, what="the paste shown")
        finally:
            end_child(owner, grace=1)

    def enter_message(self, text, start=None):
        """Places `text` as a person does, and waits until "Въведи" has done its work."""
        if start is not None:
            self.click_cell(start)
        self.click(*ENTRY_BOX)
        self.type(text)
        self.press_enter()

    def press_enter(self):
        """Clicks "Въведи", which places a message, and waits until it is drawn."""
        self.press(ENTER_BUTTON)

    def press(self, button):
        """Clicks "Въведи" or "Чисти" and waits until the cells have changed
        and the entry box is empty: both empty the box last, in the same turn
        as they write the cells, so then the cells are drawn too."""
        before = self.row()
        self.click(*button)
        self.wait_until(lambda: self.row() != before and self.entry_box_empty())

    def entry_box_empty(self):
        """Whether the middle of the entry box, where its centred text would
        be, is of one colour (a blinking caret there counts as text, so that
        a focused empty box is seen empty once the caret is off)."""
        left, top = self.device(ENTRY_BOX[0] - 60), self.device(ENTRY_BOX[1] - 7)
        middle = self.screenshot().region(left, top, self.device(120), self.device(14))
        return len({colour for row in middle for colour in row}) == 1

    # -- what a person sees -------------------------------------------------

    def screenshot(self):
        return Screenshot.of_window(self.server.env, self.window)

    def picture_when(self, condition, what="the window's expected picture"):
        """The first screenshot of which `condition` holds."""
        def shown():
            shot = self.screenshot()
            return shot if condition(shot) else None
        return wait_until(shown, 30.0, what)

    def row(self, shot=None):
        """The row of cells as drawn, captions and colours."""
        shot = shot or self.screenshot()
        top, bottom = self.device(CELL_TOP), self.device(CELL_TOP + CELL_HEIGHT)
        return shot.data[3 * shot.width * top:3 * shot.width * bottom]

    def entry_box(self, shot=None):
        """The entry box's picture where it shows its text."""
        return (shot or self.screenshot()).region(*(self.device(side) for side in ENTRY_BOX_AREA))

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


def caret_columns(before, after):
    """The columns in which two pictures of the entry box differ, if those are
    at most two neighbouring ones (the caret's); None if more differ."""
    changed = {x for y, row in enumerate(before) for x, colour in enumerate(row) if after[y][x] != colour}
    return changed if not changed or max(changed) - min(changed) <= 1 else None


def tools_missing():
    return [tool for tool in ("Xvfb", "xdotool", "xwd", "convert", "xprop", "xwininfo", "xclip", "setxkbmap")
            if shutil.which(tool) is None]


class InXServer(OneServer):
    """A mixin for a test class whose tests share one X server of their own."""

    tools_missing = staticmethod(tools_missing)

    @classmethod
    def start_server(cls):
        return XServer()


class Sessions:
    """A mixin for a test class that first runs the program once for each of
    `names`, all at once, each with an X server of its own (`session(name)`),
    and the `others` (attribute: session type) beside them; then its tests
    check what `sessions` (name: session) saw. None printed anything."""

    names = ()
    session = None
    others = {}

    @classmethod
    def setUpClass(cls):
        missing = tools_missing()
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))
        with concurrent.futures.ThreadPoolExecutor(len(cls.names) + len(cls.others)) as pool:
            others = {name: pool.submit(start) for name, start in cls.others.items()}
            cls.sessions = dict(zip(cls.names, pool.map(cls.session, cls.names)))
            for name, started in others.items():
                setattr(cls, name, started.result())

    def test_nothing_printed(self):
        for name, session in self.sessions.items():
            with self.subTest(session=name):
                self.assertEqual(session.printed, "")
