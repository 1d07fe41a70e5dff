#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A fuzzer of the accessibility bus, below any AT-SPI client library: from
the introspection data of every object the program offers, it sends every
method with its own arguments, with too few, too many and wrong-typed ones,
every property through Properties.Get, GetAll and Set, Introspect on every
path, odd paths, interfaces and members, NaN and huge numbers; then random
messages of all these kinds until its time is up. Each call is answered (an
error for a malformed one), and after each batch the program is alive, its
row whole and its statement unchanged.

A failing case prints its messages, one a line; to send them again to a
fresh program:
    test_atspi_bus_fuzz.py --replay 'LINE' ['LINE'…]

PIMAROK_BUS_FUZZ_SECONDS bounds the random part (the sweep of every method
comes first, whatever the time), PIMAROK_BUS_FUZZ_SEED repeats a run, and
PIMAROK_BUS_FUZZ_TRACE prints each message before it goes."""

import os
import random
import shutil
import subprocess
import sys
import time
import unittest

from gi.repository import GLib

import atspi_bus
from atspi_bus import ACCESSIBLE, INTROSPECTABLE, PROPERTIES, TEXT
from support import accessibility_bus
from support.processes import wait_until
from bus_program import ProgramOnTheBus

SECONDS = float(os.environ.get("PIMAROK_BUS_FUZZ_SECONDS", "15"))
SEED = int(os.environ.get("PIMAROK_BUS_FUZZ_SEED", str(random.SystemRandom().randrange(2 ** 32))))
BATCH = 50
# Each message is printed before it is sent: where a run stops, the last line
# names the message.
TRACE = bool(os.environ.get("PIMAROK_BUS_FUZZ_TRACE"))

V = GLib.Variant
PEER = "org.freedesktop.DBus.Peer"

# Paths that name no object, or name one oddly.
ODD_PATHS = ("/", "/org", "/org/a11y/atspi", "/org/a11y/atspi/accessible", "/org/a11y/atspi/null",
             "/org/a11y/atspi/accessible/0", "/org/a11y/atspi/accessible/1", "/org/a11y/atspi/accessible/2147483647",
             "/org/a11y/atspi/accessible/4294967295", "/org/a11y/atspi/accessible/99999999999",
             "/org/a11y/atspi/accessible/root/child", "/org/a11y/atspi/accessible/abc",
             "/org/a11y/atspi/accessible/2147483648/1", "/org/a11y/atspi/cache", "/org/a11y/atspi/registry")
ODD_INTERFACES = ("org.a11y.atspi.Bogus", "org.a11y.atspi.Collection", "org.a11y.atspi.Selection",
                  "org.a11y.atspi.Hypertext", "org.a11y.atspi.Document", "org.a11y.atspi.Image",
                  "org.a11y.atspi.Socket", "org.freedesktop.DBus", "a.b")

# What a case asks of its answer.
ANSWERED = "answered"  # a reply or an error: the program did not hang or end
ERROR = "error"  # an error reply: a malformed call is refused


class Case:
    def __init__(self, path, interface, member, body, expect, check=None):
        self.path, self.interface, self.member, self.body = path, interface, member, body
        self.expect = expect
        self.check = check  # what else a reply must hold: answer -> message or None

    @property
    def line(self):
        return atspi_bus.describe(self.path, self.interface, self.member, self.body)


def typed_check(type_string):
    def check(answer):
        if answer.is_error:
            return f"an error, not a value of type {type_string}"
        value = answer.message.get_body().get_child_value(0).get_variant()
        if value.get_type_string() != type_string:
            return f"a value of type {value.get_type_string()}, not {type_string}"
        return None
    return check


def all_values_check(interface):
    def check(answer):
        if answer.is_error:
            return "an error, not the properties"
        values = answer.message.get_body().get_child_value(0)
        for i in range(values.n_children()):
            entry = values.get_child_value(i)
            name = entry.get_child_value(0).get_string()
            prop = interface.properties.get(name)
            if prop is None:
                return f"a property {name} the interface does not have"
            given = entry.get_child_value(1).get_variant().get_type_string()
            if given != prop.type:
                return f"{name} of type {given}, not {prop.type}"
        return None
    return check


class Generator:
    """The cases for the objects found, in sweeps and at random."""

    def __init__(self, objects, rng):
        self.objects = objects
        self.rng = rng
        self.all_properties = sorted({(interface.name, prop) for o in objects for interface in o.interfaces.values()
                                      for prop in interface.properties})

    def value(self, type_string):
        return atspi_bus.sample(type_string, self.rng)

    def wrong_type(self, type_string):
        return self.rng.choice([t for t in atspi_bus.OTHER_TYPES if t != type_string])

    def method_cases(self, obj, interface, method):
        path, name, member = obj.path, interface.name, method.name
        types = method.in_types
        yield Case(path, name, member, atspi_bus.body_of([self.value(t) for t in types]), ANSWERED)
        for count in range(len(types)):
            yield Case(path, name, member, atspi_bus.body_of([self.value(t) for t in types[:count]]), ERROR)
        extra = [self.value(t) for t in types] + [self.value(self.rng.choice(("i", "s", "d")))]
        yield Case(path, name, member, atspi_bus.body_of(extra), ERROR)
        for position in range(len(types)):
            values = [self.value(t) for t in types]
            values[position] = self.value(self.wrong_type(types[position]))
            yield Case(path, name, member, atspi_bus.body_of(values), ERROR)

    def property_cases(self, obj):
        path = obj.path
        for interface in obj.interfaces.values():
            yield Case(path, PROPERTIES, "GetAll", atspi_bus.body_of([V("s", interface.name)]), ANSWERED,
                       all_values_check(interface))
            for prop in interface.properties.values():
                names = [V("s", interface.name), V("s", prop.name)]
                yield Case(path, PROPERTIES, "Get", atspi_bus.body_of(names), ANSWERED, typed_check(prop.type))
                right = V("v", self.value(prop.type))
                yield Case(path, PROPERTIES, "Set", atspi_bus.body_of(names + [right]),
                           ANSWERED if prop.writable else ERROR)
                wrong = V("v", self.value(self.wrong_type(prop.type)))
                yield Case(path, PROPERTIES, "Set", atspi_bus.body_of(names + [wrong]), ERROR)
        # A property of some object's interface, asked of an object without it.
        for interface_name, prop in self.all_properties:
            offered = obj.interfaces.get(interface_name)
            if offered is None or prop not in offered.properties:
                names = [V("s", interface_name), V("s", prop)]
                yield Case(path, PROPERTIES, "Get", atspi_bus.body_of(names), ERROR)
                yield Case(path, PROPERTIES, "Set", atspi_bus.body_of(names + [V("v", V("i", 1))]), ERROR)
        for interface_name in ODD_INTERFACES:
            yield Case(path, PROPERTIES, "GetAll", atspi_bus.body_of([V("s", interface_name)]), ERROR)
        # Properties called with what Properties does not take.
        for member, types in (("Get", "s"), ("Get", ""), ("Get", "sss"), ("Get", "si"), ("GetAll", ""),
                              ("GetAll", "ss"), ("GetAll", "i"), ("Set", "ss"), ("Set", "ssi"), ("Set", "sv"),
                              ("Set", "ssvv"), ("Bogus", "")):
            yield Case(path, PROPERTIES, member, atspi_bus.body_of([self.value(t) for t in types]), ERROR)

    def odd_cases(self, obj):
        path = obj.path
        yield Case(path, INTROSPECTABLE, "Introspect", None, ANSWERED,
                   lambda a: None if not a.is_error and a.body[0].startswith("<!DOCTYPE") else "no introspection data")
        yield Case(path, INTROSPECTABLE, "Introspect", atspi_bus.body_of([V("s", "x")]), ERROR)
        # QtDBus answers Peer itself, whatever the arguments.
        yield Case(path, PEER, "Ping", atspi_bus.body_of([V("s", "")]), ANSWERED)
        yield Case(path, None, "Introspect", None, ANSWERED)
        yield Case(path, None, "GetText", atspi_bus.body_of([V("i", 0), V("i", -1)]), ANSWERED)
        yield Case(path, None, "Get", atspi_bus.body_of([V("s", ACCESSIBLE), V("s", "Name")]), ANSWERED)
        for interface_name in ODD_INTERFACES:
            yield Case(path, interface_name, "GetText", atspi_bus.body_of([V("i", 0), V("i", -1)]), ERROR)
        for interface in obj.interfaces.values():
            yield Case(path, interface.name, "Bogus", None, ERROR)
            # A property's getter, called as a method.
            for prop in interface.properties:
                yield Case(path, interface.name, "Get" + prop, None, ANSWERED)

    def path_cases(self):
        for path in ODD_PATHS:
            yield Case(path, INTROSPECTABLE, "Introspect", None, ANSWERED)
            yield Case(path, PROPERTIES, "Get", atspi_bus.body_of([V("s", ACCESSIBLE), V("s", "Name")]), ANSWERED)
            yield Case(path, PROPERTIES, "GetAll", atspi_bus.body_of([V("s", ACCESSIBLE)]), ANSWERED)
            yield Case(path, ACCESSIBLE, "GetChildren", None, ANSWERED)
            yield Case(path, TEXT, "GetText", None, ANSWERED)

    def object_cases(self, obj):
        for interface in obj.interfaces.values():
            if interface.name == PEER:
                continue
            for method in interface.methods.values():
                yield from self.method_cases(obj, interface, method)
        yield from self.property_cases(obj)
        yield from self.odd_cases(obj)

    def sweep(self):
        """Every case once, for one object of each kind (objects of one kind
        have the same interfaces and role)."""
        yield from self.path_cases()
        seen = set()
        for obj in self.objects:
            if obj.kind not in seen:
                seen.add(obj.kind)
                yield from self.object_cases(obj)

    def random_case(self):
        obj = self.rng.choice(self.objects)
        kind = self.rng.random()
        if kind < 0.6:
            methods = [(i, m) for i in obj.interfaces.values() if i.name != PEER for m in i.methods.values()]
            cases = list(self.method_cases(obj, *self.rng.choice(methods)))
        elif kind < 0.9:
            cases = list(self.property_cases(obj))
        else:
            cases = list(self.odd_cases(obj)) + list(self.path_cases())
        return self.rng.choice(cases)


class BusFuzz(ProgramOnTheBus):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            for obj in cls.objects:
                role = cls.client.send(obj.path, ACCESSIBLE, "GetRole")
                obj.kind = (obj.xml, role.body[0] if not role.is_error else None)
        except BaseException:
            cls.close()
            raise

    def assert_alive(self, batch):
        where = "\n".join(case.line for case in batch)
        self.assertIsNone(self.program.process.poll(), f"the program ended, after:\n{where}")
        self.assertTrue(self.row_is_whole(), f"the row is not whole, after:\n{where}")
        self.assertEqual(self.statement_text(), self.statement, f"the statement changed, after:\n{where}")

    def run_cases(self, cases, deadline=None):
        """Sends the cases, checks each answer and, after each batch, the
        program. Gives the count sent."""
        batch = []
        sent = 0
        for case in cases:
            if deadline is not None and time.monotonic() > deadline:
                break
            if TRACE:
                print(case.line, file=sys.stderr, flush=True)
            answer = self.client.send(case.path, case.interface, case.member, case.body)
            sent += 1
            batch.append(case)
            replay = f"seed {SEED}; replay: test_atspi_bus_fuzz.py --replay '{case.line}'"
            self.assertFalse(answer.lost, f"no answer ({answer.failure}) to\n{case.line}\n{replay}")
            if case.expect == ERROR:
                self.assertTrue(answer.is_error, f"{answer} to the malformed\n{case.line}\n{replay}")
            if case.check is not None:
                fault = case.check(answer)
                self.assertIsNone(fault, f"{fault}: {answer} to\n{case.line}\n{replay}")
            if len(batch) == BATCH:
                self.assert_alive(batch)
                batch = []
        self.assert_alive(batch)
        return sent

    def test_1_every_method_property_and_path(self):
        rng = random.Random(SEED)
        sent = self.run_cases(Generator(self.objects, rng).sweep())
        print(f"sweep: {sent} messages to {len(self.objects)} objects, seed {SEED}", file=sys.stderr)

    def test_2_random_messages_for_a_time(self):
        rng = random.Random(SEED + 1)
        generator = Generator(self.objects, rng)
        deadline = time.monotonic() + SECONDS

        def cases():
            while True:
                yield generator.random_case()
        sent = self.run_cases(cases(), deadline)
        # Calls that want no reply, which the bridge must take as well.
        for _ in range(BATCH):
            case = generator.random_case()
            self.client.send_no_reply(case.path, case.interface, case.member, case.body)
        self.assert_alive([])
        print(f"random: {sent} messages in {SECONDS:.0f} s, seed {SEED}", file=sys.stderr)

    def test_3_get_all_agrees_with_get(self):
        for obj in self.objects:
            for interface in obj.interfaces.values():
                if not interface.properties:
                    continue
                with self.subTest(path=obj.path, interface=interface.name):
                    answer = self.client.call(obj.path, PROPERTIES, "GetAll", ("s", interface.name))
                    self.assertFalse(answer.lost or answer.is_error, str(answer))
                    values = answer.body[0]
                    for name in interface.properties:
                        self.assertEqual(values.get(name), self.client.get(obj.path, interface.name, name),
                                         f"{interface.name}.{name}")

    def test_4_an_inspector_reads_every_property(self):
        """What an accessibility inspector does: gdbus introspect with the
        properties' values, on every object."""
        gdbus = shutil.which("gdbus")
        if gdbus is None:
            self.skipTest("gdbus is not installed")
        for obj in self.objects:
            with self.subTest(path=obj.path):
                shown = subprocess.run(
                    [gdbus, "introspect", "--address", self.session.a11y_address, "--dest", self.client.destination,
                     "--object-path", obj.path, "--only-properties"],
                    capture_output=True, text=True, timeout=60)
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertIsNone(self.program.process.poll(), "the program ended")
                for interface in obj.interfaces.values():
                    for name in interface.properties:
                        self.assertIn(f" {name} = ", shown.stdout)
        self.assert_alive([])


def replay(lines):
    session = accessibility_bus.DesktopSession()
    try:
        program = accessibility_bus.Program(session, accessibility_bus.program_path())
        try:
            client = atspi_bus.RawClient(session.a11y_address)
            name = wait_until(lambda: atspi_bus.program_bus_name(client, program.process.pid), 60,
                                                "the program on the accessibility bus")
            client.close()
            for line, answer in atspi_bus.replay(session.a11y_address, name, lines):
                print(f"{line}\n  -> {answer}; the program {'runs' if program.process.poll() is None else 'ended'}")
        finally:
            print(program.close())
    finally:
        session.close()


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--replay":
        replay(sys.argv[2:])
    else:
        unittest.main()
