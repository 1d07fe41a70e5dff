# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A raw client of the accessibility bus, below any AT-SPI client library:
messages of any form (any path, interface, member and body) sent as they are,
the objects the program offers read from their own introspection data, and
every message written as one line that `replay` can send again."""

import math
import xml.etree.ElementTree as ElementTree

from gi.repository import Gio, GLib

ROOT = "/org/a11y/atspi/accessible/root"
NULL_PATH = "/org/a11y/atspi/null"
ACCESSIBLE = "org.a11y.atspi.Accessible"
TEXT = "org.a11y.atspi.Text"
PROPERTIES = "org.freedesktop.DBus.Properties"
INTROSPECTABLE = "org.freedesktop.DBus.Introspectable"
DBUS = "org.freedesktop.DBus"


class Method:
    def __init__(self, name, in_types):
        self.name = name
        self.in_types = in_types  # one D-Bus type string for each argument

    @property
    def signature(self):
        return "".join(self.in_types)


class Property:
    def __init__(self, name, type_, access):
        self.name = name
        self.type = type_
        self.access = access

    @property
    def writable(self):
        return "write" in self.access


class Interface:
    def __init__(self, name):
        self.name = name
        self.methods = {}
        self.properties = {}


def parse_introspection(xml):
    """{interface name: Interface} of one object's introspection data."""
    interfaces = {}
    for element in ElementTree.fromstring(xml).findall("interface"):
        interface = Interface(element.get("name"))
        for method in element.findall("method"):
            in_types = [arg.get("type") for arg in method.findall("arg") if arg.get("direction", "in") == "in"]
            interface.methods[method.get("name")] = Method(method.get("name"), in_types)
        for prop in element.findall("property"):
            interface.properties[prop.get("name")] = Property(prop.get("name"), prop.get("type"), prop.get("access"))
        interfaces[interface.name] = interface
    return interfaces


class BusObject:
    def __init__(self, path, xml):
        self.path = path
        self.xml = xml
        self.interfaces = parse_introspection(xml)


class Answer:
    """What came back for one message: a reply, an error reply, or nothing
    (`lost`: no reply in time, or the connection went)."""

    def __init__(self, message=None, failure=None):
        self.message = message
        self.failure = failure

    @property
    def lost(self):
        return self.message is None

    @property
    def is_error(self):
        return self.message is not None and self.message.get_message_type() == Gio.DBusMessageType.ERROR

    @property
    def error_name(self):
        return self.message.get_error_name() if self.is_error else None

    @property
    def body(self):
        body = self.message.get_body() if self.message is not None else None
        return body.unpack() if body is not None else ()

    @property
    def signature(self):
        return self.message.get_signature() if self.message is not None else None

    def __str__(self):
        if self.lost:
            return f"no answer ({self.failure})"
        if self.is_error:
            return f"error {self.error_name} {self.body}"
        return f"reply ({self.signature}) {str(self.body)[:200]}"


def describe(path, interface, member, body):
    """One line that names the message exactly; `parse_description` reads it back."""
    return f"{path} {interface or '-'} {member} {body.print_(True) if body is not None else '()'}"


def parse_description(line):
    path, interface, member, body = line.strip().split(" ", 3)
    variant = GLib.Variant.parse(None, body, None, None)
    return path, None if interface == "-" else interface, member, variant


class RawClient:
    """One connection to the accessibility bus, sending to one destination."""

    def __init__(self, address, destination=None, timeout=20.0):
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.destination = destination
        self.timeout_ms = int(timeout * 1000)

    def send(self, path, interface, member, body=None, destination=None):
        message = Gio.DBusMessage.new_method_call(destination or self.destination, path, interface, member)
        if body is not None:
            message.set_body(body)
        try:
            result = self.connection.send_message_with_reply_sync(
                message, Gio.DBusSendMessageFlags.NONE, self.timeout_ms, None)
        except GLib.Error as error:
            return Answer(failure=error.message)
        reply = result[0] if isinstance(result, tuple) else result
        if reply is None:
            return Answer(failure="no reply")
        if reply.get_message_type() == Gio.DBusMessageType.ERROR and reply.get_error_name() in (
                "org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.ServiceUnknown",
                "org.freedesktop.DBus.Error.Disconnected", "org.freedesktop.DBus.Error.Timeout"):
            # Said by the bus, not by the program: the program did not answer.
            return Answer(failure=f"{reply.get_error_name()}: {reply.get_body().unpack()}")
        return Answer(reply)

    def send_no_reply(self, path, interface, member, body=None):
        message = Gio.DBusMessage.new_method_call(self.destination, path, interface, member)
        if body is not None:
            message.set_body(body)
        message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        self.connection.send_message(message, Gio.DBusSendMessageFlags.NONE)

    def call(self, path, interface, member, *arguments, destination=None):
        """A well-formed call with plain arguments, given with their types:
        call(path, iface, "GetText", ("i", 0), ("i", -1)). Its answer."""
        body = GLib.Variant.new_tuple(*[GLib.Variant(t, v) for t, v in arguments])
        return self.send(path, interface, member, body, destination)

    def get(self, path, interface, name):
        """A property's value through Properties.Get, or raises with the error."""
        answer = self.call(path, PROPERTIES, "Get", ("s", interface), ("s", name))
        if answer.lost or answer.is_error:
            raise AssertionError(f"Get({interface}, {name}) on {path}: {answer}")
        return answer.body[0]

    def close(self):
        self.connection.close_sync(None)


def program_bus_name(client, pid):
    """The unique name on the accessibility bus of the process `pid`, or None."""
    answer = client.send("/org/freedesktop/DBus", DBUS, "ListNames", destination=DBUS)
    if answer.lost or answer.is_error:
        return None
    for name in answer.body[0]:
        if not name.startswith(":"):
            continue
        owner = client.call("/org/freedesktop/DBus", DBUS, "GetConnectionUnixProcessID", ("s", name), destination=DBUS)
        if not owner.is_error and not owner.lost and owner.body[0] == pid:
            return name
    return None


def walk(client, limit=300):
    """Every object of the program's tree, from the root down through
    Accessible.GetChildren, with its introspection data."""
    found = {}
    queue = [ROOT]
    while queue and len(found) < limit:
        path = queue.pop(0)
        if path in found or path == NULL_PATH:
            continue
        introspection = client.send(path, INTROSPECTABLE, "Introspect")
        if introspection.lost or introspection.is_error:
            raise AssertionError(f"Introspect on {path}: {introspection}")
        found[path] = BusObject(path, introspection.body[0])
        children = client.send(path, ACCESSIBLE, "GetChildren")
        if not children.lost and not children.is_error:
            queue += [child_path for name, child_path in children.body[0] if name == client.destination]
    return list(found.values())


# Values of each basic type that clients send and that break careless
# code: bounds, signs, NaN and infinities, empty and long strings.
SAMPLES = {
    "i": [0, 1, -1, 3, 24, 25, 2 ** 31 - 1, -2 ** 31],
    "u": [0, 1, 2, 3, 8, 2 ** 31, 2 ** 32 - 1],
    "n": [0, -1, 2 ** 15 - 1, -2 ** 15],
    "q": [0, 1, 2 ** 16 - 1],
    "x": [0, -1, 2 ** 63 - 1, -2 ** 63],
    "t": [0, 1, 2 ** 64 - 1],
    "y": [0, 1, 255],
    "b": [False, True],
    "d": [0.0, 1.0, -1.0, 0.5, 1e308, -1e308, 5e-324, math.nan, math.inf, -math.inf],
    "s": ["", "Ж", "ДА", " ", "А" * 30, "\u202e\u200d\u0301", "x" * 5000, "org.a11y.atspi.Text"],
    "o": ["/", ROOT, NULL_PATH, "/org/a11y/atspi/accessible/1"],
    "g": ["", "i", "a{sv}"],
    "h": [],
}
OTHER_TYPES = ("i", "s", "d", "b", "u", "as", "v", "(ii)", "a{sv}", "o")


def _end_of_type(signature, start):
    head = signature[start]
    if head == "a":
        return _end_of_type(signature, start + 1)
    if head in "({":
        close = ")" if head == "(" else "}"
        end = start + 1
        while signature[end] != close:
            end = _end_of_type(signature, end)
        return end + 1
    return start + 1


def split_types(signature):
    """The complete types one after another in a signature: "ia{sv}(so)" gives
    ["i", "a{sv}", "(so)"]."""
    types, start = [], 0
    while start < len(signature):
        end = _end_of_type(signature, start)
        types.append(signature[start:end])
        start = end
    return types


def sample(type_string, rng, depth=0):
    """A random value of any D-Bus type, as a GLib.Variant."""
    head = type_string[0]
    if head == "v":
        inner = rng.choice(("i", "s", "d", "b", "(so)", "u")) if depth < 2 else "i"
        return GLib.Variant.new_variant(sample(inner, rng, depth + 1))
    if head == "a":
        element = type_string[1:]
        count = rng.randrange(3) if depth < 3 else 0
        if element[0] == "{":
            key, value = split_types(element[1:-1])
            children = [GLib.Variant.new_dict_entry(sample(key, rng, depth + 1), sample(value, rng, depth + 1))
                        for _ in range(count)]
        else:
            children = [sample(element, rng, depth + 1) for _ in range(count)]
        return GLib.Variant.new_array(GLib.VariantType.new(element), children)
    if head == "(":
        return GLib.Variant.new_tuple(*[sample(t, rng, depth + 1) for t in split_types(type_string[1:-1])])
    pool = SAMPLES.get(type_string)
    if not pool:
        return GLib.Variant("i", rng.choice(SAMPLES["i"]))
    return GLib.Variant(type_string, rng.choice(pool))


def body_of(values):
    return GLib.Variant.new_tuple(*values)


def replay(address, destination, lines):
    """Sends each described message again; gives (line, answer) pairs."""
    client = RawClient(address, destination)
    try:
        return [(line, client.send(*parse_description(line))) for line in lines]
    finally:
        client.close()
