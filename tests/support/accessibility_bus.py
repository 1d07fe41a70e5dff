# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A private desktop session for a screen reader's view of the program: an X
server, a D-Bus session bus, the accessibility bus with its registry, and the
real program in it. Everything is started here and ended here, by process id.

The client side (gi.repository.Atspi) reads the bus addresses from the
environment, so the session's `env` must be put into os.environ before Atspi
is imported."""

import os
import pathlib
import subprocess
import tempfile

from gi.repository import Gio, GLib

from support.processes import SessionBus, end_child, end_process, wait_until
from support.x11 import start_xvfb

LAUNCHER_CANDIDATES = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
CAPTION_END = "ЗИВ - буква в определена позиция"


def find_launcher():
    for candidate in LAUNCHER_CANDIDATES:
        if os.access(candidate, os.X_OK):
            return candidate
    raise RuntimeError("at-spi-bus-launcher not found; install at-spi2-core")


class Bus:
    """A synchronous client connection to one message bus, for its driver's calls."""

    def __init__(self, address):
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)

    def call(self, destination, path, interface, method, arguments=None, reply_type=None):
        reply = self.connection.call_sync(destination, path, interface, method, arguments,
                                          GLib.VariantType.new(reply_type) if reply_type else None,
                                          Gio.DBusCallFlags.NO_AUTO_START, 10000, None)
        return reply.unpack() if reply is not None else None

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")[0]

    def pid_of(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")[0]

    def close(self):
        self.connection.close_sync(None)


class DesktopSession:
    """Xvfb, a session bus and the accessibility bus, as a desktop with a
    screen reader running would have them."""

    def __init__(self, accessibility_bus=True):
        """With `accessibility_bus=False` the accessibility bus is left for
        start_accessibility_bus(), as on a desktop where it comes late."""
        self._started = []  # processes or ids of processes, ended in reverse order
        self.runtime_dir = tempfile.TemporaryDirectory(prefix="pimarok-atspi-")
        self._accessibility_bus_at_start = accessibility_bus
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS",
                     "SESSION_MANAGER", "QT_ACCESSIBILITY", "NO_AT_BRIDGE"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.runtime_dir.name

        self.display = self._start_xvfb()
        self.env["DISPLAY"] = self.display

        self.bus_address = self._start_session_bus()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.session_bus = Bus(self.bus_address)
        if self._accessibility_bus_at_start:
            self.start_accessibility_bus()

    def start_accessibility_bus(self):
        # Started by hand rather than by D-Bus activation, so that its id is
        # known. Asking for the accessibility bus's address before the
        # launcher owns its name would activate a second launcher.
        launcher = subprocess.Popen([find_launcher(), "--launch-immediately"], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._remember("at-spi-bus-launcher", launcher)
        self._launcher = launcher
        self._wait(lambda: self.session_bus.has_owner("org.a11y.Bus"), "the accessibility bus launcher")
        self.a11y_address = self.session_bus.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                                  None, "(s)")[0]
        self.a11y_bus = Bus(self.a11y_address)
        # The launcher's bus daemon outlives the launcher: end it by its own id.
        self._started.append(self.a11y_bus.pid_of("org.freedesktop.DBus"))

    def _start_xvfb(self):
        process, display = start_xvfb(1024, 768)
        self._remember("Xvfb", process)
        return display

    def _start_session_bus(self):
        bus = SessionBus(self.env)
        self._remember("session bus", bus.process)
        return bus.address

    def _remember(self, description, process):
        self._started.append(process)

    @staticmethod
    def _wait(condition, what, timeout=20.0):
        wait_until(condition, timeout, what, pause=0.02)

    def close(self):
        """Ends everything this session started, the registry daemon first:
        D-Bus started it and it is no child of ours, so its id comes from the bus."""
        registry = None
        bus = getattr(self, "a11y_bus", None)
        if bus is not None:
            try:
                if bus.has_owner("org.a11y.atspi.Registry"):
                    registry = bus.pid_of("org.a11y.atspi.Registry")
            except GLib.Error:
                pass
            bus.close()
        if getattr(self, "session_bus", None) is not None:
            self.session_bus.close()
        end_process(registry, grace=0.3)
        for started in reversed(self._started):
            if isinstance(started, subprocess.Popen):
                end_child(started, grace=2.0)
            else:
                end_process(started)
        self._started = []
        self.runtime_dir.cleanup()


class Program:
    """The real program in the session's X server, with Qt's AT-SPI bridge on,
    and its window given the input focus as a desktop would on start."""

    def __init__(self, session, executable):
        self.session = session
        env = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([executable], env=env, stdout=subprocess.DEVNULL, stderr=self.errors)
        try:
            self.window = self._xdotool("search", "--sync", "--onlyvisible", "--name", CAPTION_END).split()[0]
            # No window manager: give the window the input focus ourselves.
            self._xdotool("windowfocus", "--sync", self.window)
        except BaseException:
            self.close()
            raise

    def ctrl_click(self, x, y):
        """A Ctrl+click of the mouse at (x, y) on the screen, as a person does it."""
        self._xdotool("mousemove", str(x), str(y), "keydown", "ctrl", "click", "1", "keyup", "ctrl")

    def key(self, *names):
        """Keys pressed as a person presses them, in xdotool's names ("ctrl+End")."""
        self._xdotool("key", "--delay", "50", *names)

    def _xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.session.env, check=True, capture_output=True,
                              text=True, timeout=30).stdout

    def close(self):
        """Ends the program and returns what it printed on its error stream."""
        try:
            end_child(self.process, grace=10)
            self.errors.seek(0)
            return self.errors.read().decode("utf-8", "replace")
        finally:
            self.errors.close()


def program_path():
    return str(pathlib.Path(os.environ.get("PIMAROK_PROGRAM", "build/pimarok")).resolve())


class OneSession:
    """A mixin for a test class whose tests share one desktop session
    (`session`) and the real program in it (`program`): `start_session` and
    `start_program` say which, `program_started` does what must follow before
    the tests. The program is ended before the session, also when starting
    fails; `close` gives what it printed."""

    program = None

    @classmethod
    def start_session(cls):
        return DesktopSession()

    @classmethod
    def start_program(cls):
        return Program(cls.session, program_path())

    @classmethod
    def program_started(cls):
        pass

    @classmethod
    def setUpClass(cls):
        cls.session = cls.start_session()
        try:
            cls.program = cls.start_program()
            cls.program_started()
        except BaseException:
            cls.close()
            raise

    @classmethod
    def close(cls):
        try:
            return cls.program.close() if cls.program is not None else ""
        finally:
            cls.session.close()

    @classmethod
    def tearDownClass(cls):
        cls.close()


def client_session(timeouts=None):
    """A DesktopSession with the AT-SPI client library bound to its buses:
    (session, Atspi, GLib). The library keeps the first accessibility bus it
    finds for the life of the process, so a test module opens one and keeps
    it; `timeouts` (milliseconds, for calls and for starting) make a hang
    show as a failed call."""
    session = DesktopSession()
    try:
        os.environ.update(session.env)
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib as glib
        Atspi.init()
        if timeouts:
            Atspi.set_timeout(*timeouts)
        return session, Atspi, glib
    except BaseException:
        session.close()
        raise
