#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A clipboard owner that never answers: a paste into the entry box, by
Ctrl+V, Shift+Insert or a middle click, waits for it at most once (Qt's X11
clipboard gives up after 5 s) rather than once for each question Qt's own
paste would ask; the window then answers again and the box is unchanged."""

import os
import signal
import subprocess
import sys
import time
import unittest

from support.design import ENTRY_BOX
from support.processes import end_child
from support.program import Program, tools_missing
from support.x11 import XServer

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
# Qt's X11 clipboard waits 5 s for an answer; one wait and the time to draw
# the letters typed after it stay well under two.
ONE_WAIT = 5.0
AT_MOST = 2 * ONE_WAIT - 1


class DeadClipboardOwner(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = tools_missing()
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))
        cls.server = XServer()
        cls.owners = []
        try:
            # xclip owns both selections, and is stopped: it never answers.
            for selection in ("clipboard", "primary"):
                owner = subprocess.Popen(["xclip", "-selection", selection, "-quiet"], env=cls.server.env,
                                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
                cls.owners.append(owner)
                owner.stdin.write("НЕ БИВА".encode("utf-8"))
                owner.stdin.close()
            time.sleep(0.5)
            for owner in cls.owners:
                os.kill(owner.pid, signal.SIGSTOP)
            cls.app = Program(cls.server, PROGRAM)
        except BaseException:
            cls.end_owners()
            cls.server.close()
            raise

    @classmethod
    def end_owners(cls):
        for owner in cls.owners:
            if owner.poll() is None:
                os.kill(owner.pid, signal.SIGCONT)
            end_child(owner, grace=2)

    @classmethod
    def tearDownClass(cls):
        try:
            cls.app.close()
        finally:
            cls.end_owners()
            cls.server.close()

    def ink_in_entry_box(self):
        """How many dark pixels the entry box shows: a few for the caret, many for letters."""
        x, y = ENTRY_BOX
        region = self.app.screenshot().region(x - 60, y - 8, 120, 16)
        return sum(1 for row in region for colour in row if sum(colour) < 200)

    def time_until_answering(self, paste):
        """Pastes, types letters after the paste and gives the seconds until they show."""
        # Emptied without selecting: a selection would make the program the
        # owner of the primary selection.
        self.app.click(*ENTRY_BOX)
        self.app.key("End", *["BackSpace"] * 5)
        empty = self.ink_in_entry_box()
        started = time.monotonic()
        paste()
        self.app.xdotool("type", "--delay", "20", "ЖЖЖ")
        while self.ink_in_entry_box() < empty + 40:
            self.assertLess(time.monotonic() - started, 30, "the letters typed after the paste never showed")
            time.sleep(0.05)
        return time.monotonic() - started

    def check(self, paste):
        waited = self.time_until_answering(paste)
        self.assertLess(waited, AT_MOST, f"the paste waited {waited:.1f} s")
        self.assertTrue(self.app.alive())
        print(f"answered again after {waited:.2f} s", file=sys.stderr)

    def test_ctrl_v(self):
        self.check(lambda: self.app.xdotool("key", "ctrl+v"))

    def test_shift_insert(self):
        self.check(lambda: self.app.xdotool("key", "shift+Insert"))

    def test_middle_click(self):
        x, y = ENTRY_BOX
        self.check(lambda: self.app.xdotool("mousemove", "--window", self.app.window, str(x), str(y), "click", "2"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
