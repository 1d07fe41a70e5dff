#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The screen reader's steps, the program against a plain Qt window of the
same kinds of controls (bench/plain_controls), under one Orca on the Orca
test's private desktop (tests/orca/orca_session.py): per step (a typed key, a
Tab, an arrow in the list, "Въведи", "Чисти") the AT-SPI events the program's
process sent, by type, read by a monitor of the accessibility bus, and the
time from the key to what Orca spoke for it, read from Orca's debug log; then
typing at 60 ms a key, and the key timeouts that Qt and Orca report meanwhile.
The two programs take turns, a fresh start each round. Prints Markdown tables
of medians and of the ratios of the medians to the plain window's, and writes
every sample to screen_reader_steps.json in the build tree.

usage: screen_reader_steps.py BUILD [ROUNDS [TYPING_RUNS]]"""

import collections
import datetime
import json
import pathlib
import re
import statistics
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "orca"))

import orca_session  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402
from support.accessibility_bus import Bus  # noqa: E402

build = pathlib.Path(sys.argv[1]).resolve()
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 12
typing_runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3

PROGRAMS = {"Пимарок": build / "pimarok", "plain Qt": build / "bench" / "plain_controls"}
# A line of Orca's log: the time of day it was written, then the record.
LOG_LINE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - (.*)$")
# What a key handler that is too slow leaves: Qt's bridge, on the program's
# error stream, when the screen reader does not answer a key in time; Orca, in
# its log, when a call or an event runs out of time.
QT_KEY_TIMEOUT = re.compile(r"keyEventError")
ORCA_TIMEOUT = re.compile(r"time(?:d)? ?out", re.IGNORECASE)
# Each round, from the entry box, in this order: the step (what the user
# did), its key, and what Orca says for it (a pattern of its log's
# utterance, quotes included; for a typed key its echo, in whatever words:
# Orca 48 names the key as the first keyboard layout has it). The last two
# keys only bring the focus back.
ROUND = [("Tab to the list", "shift+Tab", "Начална позиция"), ("list move", "Down", r"'2\.'"),
         ("list move", "Down", r"'3\.'"), ("list move", "Up", r"'2\.'"),
         ("Tab to the entry box", "Tab", "Съдържание на бележката")] + [
        ("typed key", letter, ".") for letter in "проба"] + [
        ("Tab to Въведи", "Tab", "Въведи"), ("Въведи", "space", "Поставено в полета"),
        ("Tab to Чисти", "Tab", "Чисти"), ("Чисти", "space", "Полетата са изчистени"),
        (None, "shift+Tab", None), (None, "shift+Tab", None)]
TYPING_BLOCKS = 9  # of 20 keys each: 20 letters, then 20 Backspaces
TYPED = "примернабележказатес"


def time_of_day():
    now = datetime.datetime.now()
    return now.hour * 3600 + now.minute * 60 + now.second + now.microsecond / 1e6


class EventMonitor:
    """Every AT-SPI event on the accessibility bus as it passes, with the
    moment it passed: a monitor connection sees what is sent to the screen
    reader without being a listener of its own, so the programs send what
    Orca alone asks for."""

    def __init__(self, address):
        self.events = []  # (monotonic time, sender, type, object)
        self._lock = threading.Lock()
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.connection.add_filter(self._seen)
        self.connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
                                  "BecomeMonitor", GLib.Variant("(asu)", (["type='signal'"], 0)), None,
                                  Gio.DBusCallFlags.NONE, 10000, None)

    def _seen(self, connection, message, incoming):
        if not incoming:
            return message
        interface = message.get_interface() or ""
        if interface.startswith("org.a11y.atspi.Event."):
            detail = message.get_arg0() or ""
            kind = f"{interface.rsplit('.', 1)[1]}:{message.get_member()}" + (f":{detail}" if detail else "")
            with self._lock:
                self.events.append((time.monotonic(), message.get_sender(), kind, message.get_path()))
        return message

    def since(self, moment):
        with self._lock:
            return [event for event in self.events if event[0] >= moment]

    def close(self):
        self.connection.close_sync(None)


class OrcaLog:
    """Orca's debug log, read as it grows: what it spoke and when."""

    def __init__(self, path):
        self.file = open(path, "rb")
        self.file.seek(0, 2)
        self._partial = b""
        self.lines = []  # (time of day, record)

    def read(self):
        self._partial += self.file.read()
        *complete, self._partial = self._partial.split(b"\n")
        for line in complete:
            stamped = LOG_LINE.match(line.decode("utf-8", "replace"))
            if stamped:
                hours, minutes, seconds, record = stamped.groups()
                self.lines.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), record))

    def since(self, moment):
        self.read()
        return [line for line in self.lines if line[0] >= moment]

    @staticmethod
    def speech(lines):
        return [(moment, record[len("SPEECH OUTPUT: "):]) for moment, record in lines
                if record.startswith("SPEECH OUTPUT: ")]

    def close(self):
        self.file.close()


class Bench:
    def __init__(self):
        self.desktop = orca_session.ScreenReaderDesktop()
        self.monitor = EventMonitor(self.desktop.a11y_address)
        self.bus = Bus(self.desktop.a11y_address)
        self.log = OrcaLog(self.desktop.orca_log)
        self._pids = {}
        self.steps = {name: collections.defaultdict(list) for name in PROGRAMS}
        self.typing = {name: [] for name in PROGRAMS}

    def pid_of(self, sender):
        if sender not in self._pids:
            try:
                self._pids[sender] = self.bus.pid_of(sender)
            except GLib.Error:
                self._pids[sender] = None
        return self._pids[sender]

    def quiet(self, seconds=0.6, timeout=15.0):
        """Waits until neither the bus carries events nor Orca speaks for `seconds`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            began, wall = time.monotonic(), time_of_day()
            time.sleep(seconds)
            if not self.monitor.since(began) and not self.log.since(wall):
                return

    def step(self, program, key, answer):
        """One key, and what followed it until Orca had said `answer` (a
        pattern), or 6 s, and then the bus and Orca fell quiet for half a
        second: the program's events, as (type, object), and what Orca said,
        as (ms after the key, utterance)."""
        began, wall = time.monotonic(), time_of_day()
        if len(key) == 1:
            program.xdotool("type", key)
        else:
            program.xdotool("key", key)
        deadline = began + 6.0
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = time.monotonic()
            events = self.monitor.since(began)
            spoken = OrcaLog.speech(self.log.since(wall))
            last = max([events[-1][0] if events else began] +
                       [began + moment - wall for moment, _ in spoken[-1:]])
            if any(re.search(answer, text) for _, text in spoken) and now - last > 0.5:
                break
        events = [(kind, path) for _, sender, kind, path in self.monitor.since(began)
                  if self.pid_of(sender) == program.process.pid]
        spoken = OrcaLog.speech(self.log.since(wall))
        return events, [((moment - wall) * 1000, text) for moment, text in spoken]

    def run_round(self, name):
        program = orca_session.Program(self.desktop, str(PROGRAMS[name]))
        try:
            self.quiet()
            if name == "Пимарок":  # from the statement to the entry box
                for key in ("Tab", "Tab"):
                    program.xdotool("key", key)
                    self.quiet()
            for step, key, answer in ROUND:
                events, spoken = self.step(program, key, answer or ".")
                if step is None:
                    continue
                answered = [moment for moment, text in spoken if re.search(answer, text)]
                self.steps[name][step].append({
                    "events": len(events), "types": dict(collections.Counter(kind for kind, _ in events)),
                    "answer": answered[0] if answered else None, "last": spoken[-1][0] if spoken else None,
                    "spoken": [text for _, text in spoken], "sources": [" ".join(event) for event in events]})
        finally:
            printed = program.close()
        return printed

    def run_typing(self, name):
        program = orca_session.Program(self.desktop, str(PROGRAMS[name]))
        try:
            self.quiet()
            if name == "Пимарок":
                for key in ("Tab", "Tab"):
                    program.xdotool("key", key)
                    self.quiet()
            wall = time_of_day()
            began = time.monotonic()
            for block in range(TYPING_BLOCKS):
                if block % 2 == 0:
                    program.xdotool("type", "--delay", "60", TYPED)
                else:
                    program.xdotool("key", "--delay", "60", *["BackSpace"] * len(TYPED))
            typed_for = time.monotonic() - began
            self.quiet(1.0, timeout=30.0)
            orca_timeouts = [record for _, record in self.log.since(wall) if ORCA_TIMEOUT.search(record)]
        finally:
            printed = program.close()
        qt_timeouts = [line for line in printed.splitlines() if QT_KEY_TIMEOUT.search(line)]
        self.typing[name].append({"keys": TYPING_BLOCKS * len(TYPED), "seconds": typed_for,
                                  "qt": len(qt_timeouts), "orca": len(orca_timeouts),
                                  "samples": (qt_timeouts + orca_timeouts)[:5]})

    def close(self):
        for part in ("monitor", "bus", "log"):
            try:
                getattr(self, part).close()
            except Exception:
                pass
        self.desktop.close()


STEPS = list(dict.fromkeys(step for step, _, _ in ROUND if step))


def median(values):
    values = [value for value in values if value is not None]
    return statistics.median(values) if values else None


def cell(value, digits=0):
    return "–" if value is None else f"{value:.{digits}f}"


def ratio(value, base):
    return "–" if value is None or not base else f"{value / base:.2f}"


def report(bench):
    ours, plain = bench.steps["Пимарок"], bench.steps["plain Qt"]
    print(f"| median of {rounds} rounds | events: Пимарок | plain Qt | ratio | ms to Orca's answer: Пимарок "
          "| plain Qt | ratio | ms to Orca's last word: Пимарок | plain Qt | ratio |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for step in STEPS:
        unanswered = [sum(sample["answer"] is None for sample in samples) for samples in (ours[step], plain[step])]
        row = [f"{step} ({len(ours[step])} samples" + (f"; unanswered {unanswered[0]}, {unanswered[1]}"
                                                       if any(unanswered) else "") + ")"]
        for field in ("events", "answer", "last"):
            mine, theirs = median(s[field] for s in ours[step]), median(s[field] for s in plain[step])
            row += [cell(mine, 1 if field == "events" else 0), cell(theirs, 1 if field == "events" else 0),
                    ratio(mine, theirs)]
        print("| " + " | ".join(row) + " |")
    print()
    print("| events by type, median per step | Пимарок | plain Qt |")
    print("|---|---|---|")
    for step in STEPS:
        kinds = sorted({kind for sample in ours[step] + plain[step] for kind in sample["types"]})
        for kind in kinds:
            mine = median(sample["types"].get(kind, 0) for sample in ours[step])
            theirs = median(sample["types"].get(kind, 0) for sample in plain[step])
            if mine or theirs:
                print(f"| {step}: {kind} | {cell(mine, 1)} | {cell(theirs, 1)} |")
    print()
    print(f"| typing {TYPING_BLOCKS * len(TYPED)} keys at 60 ms, {typing_runs} runs | Qt key timeouts, each run "
          "| Orca timeouts, each run |")
    print("|---|---|---|")
    for name, runs in bench.typing.items():
        print(f"| {name} | {', '.join(str(r['qt']) for r in runs)} | {', '.join(str(r['orca']) for r in runs)} |")


def main():
    bench = Bench()
    try:
        bench.quiet(1.0)
        bench.run_round("plain Qt")  # a first round of each, not counted: warm caches, Orca's first look
        bench.run_round("Пимарок")
        bench.steps = {name: collections.defaultdict(list) for name in PROGRAMS}
        for _ in range(rounds):
            for name in PROGRAMS:
                bench.run_round(name)
        for _ in range(typing_runs):
            for name in PROGRAMS:
                bench.run_typing(name)
        report(bench)
        (build / "screen_reader_steps.json").write_text(
            json.dumps({"steps": bench.steps, "typing": bench.typing}, ensure_ascii=False, indent=1))
    finally:
        bench.close()


if __name__ == "__main__":
    main()
