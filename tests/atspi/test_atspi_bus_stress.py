#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Sixteen accessibility clients at once, each on a connection of its own,
calling well-formed methods and reading properties of every object the
program offers, while a person types, clicks and presses keys (xdotool).
Every call is answered, and afterwards the program runs, its row is whole
and its statement unchanged.

PIMAROK_BUS_STRESS_SECONDS says how long (20 s unless told),
PIMAROK_BUS_STRESS_SEED repeats a run's choices."""

import os
import random
import subprocess
import sys
import threading
import time
import unittest

from gi.repository import GLib

import atspi_bus
from atspi_bus import ACCESSIBLE, PROPERTIES
from bus_program import ProgramOnTheBus

SECONDS = float(os.environ.get("PIMAROK_BUS_STRESS_SECONDS", "20"))
SEED = int(os.environ.get("PIMAROK_BUS_STRESS_SEED", str(random.SystemRandom().randrange(2 ** 32))))
CLIENTS = 16
PEER = "org.freedesktop.DBus.Peer"

# Keys a person presses in the window: letters, the caret, the focus, the
# buttons and the list.
KEYS = ("Tab", "shift+Tab", "Return", "space", "Up", "Down", "Left", "Right", "Home", "End", "BackSpace",
        "ctrl+a", "ctrl+Left", "ctrl+Right", "a", "Cyrillic_a", "Cyrillic_zhe", "1", "Escape")


def well_formed_calls(objects):
    """(path, interface, member, body maker) for every method and property of
    every object, each with arguments of its own types."""
    calls = []
    for obj in objects:
        for interface in obj.interfaces.values():
            if interface.name in (PEER, PROPERTIES):
                continue
            for method in interface.methods.values():
                calls.append((obj.path, interface.name, method.name, method.in_types))
            for prop in interface.properties:
                calls.append((obj.path, PROPERTIES, "Get", (interface.name, prop)))
            if interface.properties:
                calls.append((obj.path, PROPERTIES, "GetAll", (interface.name,)))
    return calls


def body_for(call, rng):
    path, interface, member, arguments = call
    if interface == PROPERTIES:
        return atspi_bus.body_of([GLib.Variant("s", a) for a in arguments])
    return atspi_bus.body_of([atspi_bus.sample(t, rng) for t in arguments])


class BusStress(ProgramOnTheBus):
    def client_loop(self, index, calls, deadline, results):
        rng = random.Random(SEED + index)
        client = atspi_bus.RawClient(self.session.a11y_address, self.client.destination)
        sent = 0
        try:
            while time.monotonic() < deadline and self.program.process.poll() is None:
                call = rng.choice(calls)
                body = body_for(call, rng)
                started = time.monotonic()
                answer = client.send(call[0], call[1], call[2], body)
                sent += 1
                if answer.lost:
                    line = atspi_bus.describe(call[0], call[1], call[2], body)
                    results[index] = (sent, line, answer.failure, started)
                    return
        finally:
            client.close()
        results[index] = (sent, None, None, None)

    def window_size(self):
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.program.window],
                                  env=self.session.env, capture_output=True, text=True, timeout=30, check=True).stdout
        size = dict(line.split("=", 1) for line in geometry.split())
        return int(size["WIDTH"]), int(size["HEIGHT"])

    def person(self, deadline, rng, width, height):
        """Keys and clicks in the window, as a person at the keyboard and mouse."""
        window = self.program.window
        actions = 0
        while time.monotonic() < deadline and self.program.process.poll() is None:
            if rng.random() < 0.3:
                command = ["mousemove", "--window", window, str(rng.randrange(width)), str(rng.randrange(height)),
                           "click", "1"]
            else:
                command = ["key", "--clearmodifiers", rng.choice(KEYS)]
            subprocess.run(["xdotool", *command], env=self.session.env, capture_output=True, timeout=30)
            actions += 1
        return actions

    def test_sixteen_clients_beside_a_person(self):
        rng = random.Random(SEED)
        calls = well_formed_calls(self.objects)
        width, height = self.window_size()
        deadline = time.monotonic() + SECONDS
        results = {}
        threads = [threading.Thread(target=self.client_loop, args=(i, calls, deadline, results))
                   for i in range(CLIENTS)]
        for thread in threads:
            thread.start()
        try:
            actions = self.person(deadline, rng, width, height)
        finally:
            for thread in threads:
                thread.join()
        print(f"{sum(r[0] for r in results.values())} calls from {CLIENTS} clients and {actions} keys and clicks "
              f"in {SECONDS:.0f} s, seed {SEED}", file=sys.stderr)
        self.assertIsNone(self.program.process.poll(), f"the program ended (seed {SEED})")
        answers_now = not self.client.send(atspi_bus.ROOT, PROPERTIES, "GetAll", atspi_bus.body_of(
            [GLib.Variant("s", ACCESSIBLE)])).lost
        # The first call left unanswered is the one that stopped the program.
        lost = [f"no answer ({failure}) to\n{line}" for _, line, failure, _ in
                sorted((r for r in results.values() if r[1]), key=lambda r: r[3])]
        self.assertFalse(lost, "\n".join(lost) + f"\nseed {SEED}; the program answers "
                         + ("again" if answers_now else "no more"))
        for sent, _, _, _ in results.values():
            self.assertGreater(sent, 0)
        self.assertEqual(len(results), CLIENTS)
        self.assertTrue(self.row_is_whole(), "the row is not whole")
        self.assertEqual(self.statement_text(), self.statement)


if __name__ == "__main__":
    unittest.main()
