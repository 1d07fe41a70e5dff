#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A clipboard owner that never answers: a paste into the entry box, by
Ctrl+V, Shift+Insert or a middle click, waits for it at most once (5 s)
rather than once for each question Qt's own paste would ask; the window then
answers again and the box is unchanged. Owners that answer in part, slowly or
with far more than the box keeps cost one wait too, and a paste of 50 MB
costs the program no more memory than a small one."""

import os
import pathlib
import signal
import subprocess
import sys
import time
import unittest

from support.design import ENTRY_BOX
from support.processes import end_child, run, wait_until
from support.program import InXServer, Program

PROGRAM = os.environ.get("PIMAROK_PROGRAM", "build/pimarok")
# Qt's X11 clipboard waits 5 s for an answer; one wait and the time to draw
# the letters typed after it stay well under two.
ONE_WAIT = 5.0
AT_MOST = 2 * ONE_WAIT - 1


class ProgramCase(InXServer, unittest.TestCase):
    """The program in an X server of its own, shared by the class's tests;
    `before_program` starts what must be there before it, `after_program`
    ends that."""

    @classmethod
    def before_program(cls):
        pass

    @classmethod
    def after_program(cls):
        pass

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.before_program()
            cls.app = Program(cls.server, PROGRAM)
        except BaseException:
            cls.after_program()
            cls.server.close()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.app.close()
        finally:
            cls.after_program()
            super().tearDownClass()

    def ink_in_entry_box(self):
        """How many dark pixels the entry box shows: a few for the caret, many for letters."""
        x, y = ENTRY_BOX
        region = self.app.screenshot().region(x - 60, y - 8, 120, 16)
        return sum(1 for row in region for colour in row if sum(colour) < 200)

    def empty_box(self, keys=26):
        """Empties the box without selecting: a selection would make the
        program the owner of the primary selection. Gives the ink it then shows."""
        self.app.click(*ENTRY_BOX)
        self.app.xdotool("key", "End", *["BackSpace"] * keys)
        self.app.wait_until(self.app.entry_box_empty)
        return self.ink_in_entry_box()

    def seconds_until(self, condition):
        """Seconds until `condition` holds; a screenshot that fails meanwhile
        (the X server refuses one now and then under load) counts as not yet,
        as everywhere in the tests."""
        started = time.monotonic()
        wait_until(condition, timeout=30, what="the window answering again", pause=0.05)
        return time.monotonic() - started

    def seconds_until_letters(self, empty):
        """Seconds until letters show in the box beyond the ink `empty`."""
        return self.seconds_until(lambda: self.ink_in_entry_box() >= empty + 40)


class DeadClipboardOwner(ProgramCase):
    @classmethod
    def before_program(cls):
        # xclip owns both selections, and is stopped: it never answers.
        cls.owners = []
        for selection in ("clipboard", "primary"):
            owner = subprocess.Popen(["xclip", "-selection", selection, "-quiet"], env=cls.server.env,
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            cls.owners.append(owner)
            owner.stdin.write("НЕ БИВА".encode("utf-8"))
            owner.stdin.close()
            wait_until(lambda: run("xclip", "-selection", selection, "-o", env=cls.server.env).stdout == "НЕ БИВА",
                       what=f"xclip owning the {selection} selection")
        for owner in cls.owners:
            os.kill(owner.pid, signal.SIGSTOP)

    @classmethod
    def after_program(cls):
        for owner in cls.owners:
            if owner.poll() is None:
                os.kill(owner.pid, signal.SIGCONT)
            end_child(owner, grace=2)

    def time_until_answering(self, paste):
        """Pastes, types letters after the paste and gives the seconds until they show."""
        empty = self.empty_box(5)
        started = time.monotonic()
        paste()
        self.app.xdotool("type", "--delay", "20", "ЖЖЖ")
        return time.monotonic() - started + self.seconds_until_letters(empty)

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


OWNER = pathlib.Path(__file__).with_name("selection_owner.py")
DRAG_SOURCE = pathlib.Path(__file__).with_name("drag_source.py")


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))


class OwnersThatMisbehave(ProgramCase):
    """Each owner of the clipboard or the selection, as selection_owner.py
    plays it, against each way to paste: the window answers again within one
    wait, and what the owner sent in time is pasted, cut to the box."""

    def own(self, behaviour, selection, text="Ж", count=1):
        """Starts an owner and waits until it owns the selection; it is ended after the test."""
        owner = subprocess.Popen([sys.executable, str(OWNER), behaviour, selection, text, str(count)],
                                 env=self.server.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(owner.stdout.close)
        self.addCleanup(end_child, owner, 2)
        self.assertEqual(owner.stdout.readline().strip(), "ready", "the owner did not take the selection")
        return owner

    def paste_ways(self):
        x, y = ENTRY_BOX
        return {
            "CLIPBOARD": [("Ctrl+V", lambda: self.app.xdotool("key", "ctrl+v")),
                          ("Shift+Insert", lambda: self.app.xdotool("key", "shift+Insert"))],
            "PRIMARY": [("middle click", lambda: self.app.xdotool("mousemove", "--window", self.app.window, str(x),
                                                                   str(y), "click", "2"))],
        }

    def windows_shown(self):
        """The program's windows on the screen: its main window, and its menu while that is open."""
        listed = run("xdotool", "search", "--onlyvisible", "--pid", str(self.app.process.pid),
                     env=self.server.env, check=False).stdout
        return len(listed.split())

    def test_owners_that_send_nothing_in_time_cost_one_wait(self):
        # silent: dead; targets: offers text and never sends it; drip: one
        # part of an incremental transfer every 4.9 s.
        for behaviour in ("silent", "targets", "drip"):
            for selection, ways in self.paste_ways().items():
                for way, paste in ways:
                    with self.subTest(owner=behaviour, paste=way):
                        owner = self.own(behaviour, selection, "НЕ БИВА", 3)
                        empty = self.empty_box()
                        started = time.monotonic()
                        paste()
                        self.app.xdotool("type", "--delay", "20", "ЖЖЖ")
                        waited = time.monotonic() - started + self.seconds_until_letters(empty)
                        self.assertLess(waited, AT_MOST, f"the paste waited {waited:.1f} s")
                        self.assertTrue(self.app.alive())
                        end_child(owner, grace=2)

    def test_owners_that_answer_are_pasted_within_one_wait(self):
        # slow: the whole text after 3 s; incremental: a valid transfer.
        for behaviour in ("answers", "slow", "incremental"):
            for selection, ways in self.paste_ways().items():
                for way, paste in ways:
                    with self.subTest(owner=behaviour, paste=way):
                        owner = self.own(behaviour, selection, "ЖЖЖЖ")
                        empty = self.empty_box()
                        started = time.monotonic()
                        paste()
                        waited = time.monotonic() - started + self.seconds_until_letters(empty)
                        self.assertLess(waited, AT_MOST, f"the paste took {waited:.1f} s")
                        end_child(owner, grace=2)

    def test_a_50_mb_paste_costs_no_more_than_a_small_one(self):
        self.own("answers", "CLIPBOARD", "ЖЖЖЖ")
        empty = self.empty_box()
        self.app.xdotool("key", "ctrl+v")
        self.seconds_until_letters(empty)
        before = peak_memory_kib(self.app.process.pid)
        # 25 million two-byte letters, sent in parts of 64 KiB.
        self.own("incremental", "CLIPBOARD", "Ж", 25_000_000)
        empty = self.empty_box()
        self.app.xdotool("key", "ctrl+v")
        waited = self.seconds_until_letters(empty)
        grown = peak_memory_kib(self.app.process.pid) - before
        print(f"the 50 MB paste took {waited:.2f} s and {grown} KiB more at the peak", file=sys.stderr)
        self.assertLess(waited, AT_MOST)
        self.assertLess(grown, 8 * 1024, f"the peak memory grew by {grown} KiB")

    def test_a_drop_costs_one_wait_and_brings_its_text(self):
        # silent: the source dies once it has dropped; answers: it sends the text.
        x, y = ENTRY_BOX
        for behaviour in ("silent", "answers"):
            with self.subTest(source=behaviour):
                empty = self.empty_box()
                source = subprocess.Popen([sys.executable, str(DRAG_SOURCE), behaviour, self.app.window, str(x), str(y),
                                           "ЖЖЖЖ"], env=self.server.env, stdout=subprocess.PIPE,
                                          stderr=subprocess.DEVNULL, text=True)
                try:
                    started = time.monotonic()
                    self.assertEqual(source.stdout.readline().strip(), "dropped", "the drop did not happen")
                    if behaviour == "silent":
                        self.app.xdotool("type", "--delay", "20", "ЖЖЖ")
                    waited = time.monotonic() - started + self.seconds_until_letters(empty)
                    self.assertLess(waited, AT_MOST, f"the drop waited {waited:.1f} s")
                    self.assertTrue(self.app.alive())
                finally:
                    source.stdout.close()
                    end_child(source, grace=2)

    def test_the_context_menu_opens_without_waiting_for_the_owner(self):
        self.own("silent", "CLIPBOARD")
        empty = self.empty_box()
        x, y = ENTRY_BOX
        started = time.monotonic()
        shown = self.windows_shown()
        self.app.xdotool("mousemove", "--window", self.app.window, str(x), str(y), "click", "3")
        # Escape closes the menu only once the menu is there: pressed before,
        # it goes to the box, and the letters after it to the menu.
        self.seconds_until(lambda: self.windows_shown() > shown)
        self.app.xdotool("key", "Escape")
        self.seconds_until(lambda: self.windows_shown() == shown)
        self.app.xdotool("type", "--delay", "20", "ЖЖЖ")
        waited = time.monotonic() - started + self.seconds_until_letters(empty)
        self.assertLess(waited, ONE_WAIT, f"the menu waited {waited:.1f} s")


if __name__ == "__main__":
    unittest.main(verbosity=2)
