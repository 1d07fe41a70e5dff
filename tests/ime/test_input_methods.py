#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""People who type through an input method: Japanese typed as romaji into the
entry box and composed into kana by a real engine, IBus with anthy or Fcitx 5
with mozc (the first argument: ibus or fcitx5), in a desktop session of its
own: an X server, a session bus, the accessibility bus, the input method's
daemon. The keys go in through xdotool; the box, the cells and what the
program announces are read back through AT-SPI, as a screen reader reads
them, and the composition is waited for on the screen, where the user sees it.
With IBus, a small engine of the test's own (hiding_engine.py) cancels a
composition as IBus's pinyin engine does, by hiding it.

mozc's server refuses to run as root: when the test runs as root, the daemon
runs as an unprivileged user, on a session bus that lets both in.

The second argument, x11 (the default) or sway, is the desktop. On sway the
keys come from a virtual keyboard (wtype), as sway's clients send them, and
the screen is sway's; a keyboard user reaches the controls with Tab, since
sway gives the test no pointer. Fcitx 5 is sway's input method there (its
Wayland frontend), and the program reaches it in one of two ways: over D-Bus
through Fcitx's own module for Qt, or through the compositor, where Qt speaks
the text-input protocol that sway offers (version 3). sway and Fcitx refuse
root: both run as the unprivileged user."""

import ctypes
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import types
import unittest
import uuid

try:
    import hiding_engine
except (ImportError, ValueError) as missing:  # IBus's GObject bindings
    raise SystemExit(f"missing test tools: gir1.2-ibus-1.0 ({missing})") from None
from desktop.desktops import Sway, WaylandProgram, as_unprivileged, find_client_area
from support import accessibility_bus
from support.processes import SessionBus, end_child, end_process, run, wait_until
from support.screen_reader import ScreenReader
from support.x11 import Screenshot

ENGINE = sys.argv.pop(1) if len(sys.argv) > 1 else "ibus"
DESKTOP = sys.argv.pop(1) if len(sys.argv) > 1 and sys.argv[1] in ("x11", "sway") else "x11"

Atspi = None  # imported once the session's bus addresses are in the environment
GLib = None

LIMIT = "Най-много 25 знака."
NOTHING_PLACED = "Нищо не е поставено: бележката е празна."
SHOWING = "object:state-changed:showing"
ANNOUNCED = "object:announcement"

# The controls that take the focus, in the order Tab goes through them, and
# where a click reaches them (logical pixels of the window); the inside of
# the entry box.
STATEMENT = "Условие на задачата"
ENTRY_BOX = "Съдържание на бележката"
ENTER_BUTTON = "Въведи"
CLEAR_BUTTON = "Чисти"
TAB_ORDER = (STATEMENT, "Начална позиция", ENTRY_BOX, ENTER_BUTTON, CLEAR_BUTTON)
POINTS = {ENTRY_BOX: (288, 109), ENTER_BUTTON: (188, 148), CLEAR_BUTTON: (388, 148)}
BOX_INSIDE = (139, 99, 299, 21)
CLEARED = "Полетата са изчистени. Началото е 1."

# Romaji and the kana the engines compose from it, five at a time.
FIVE = {"aiueo": "あいうえお", "kakikukeko": "かきくけこ", "sasisuseso": "さしすせそ",
        "tatituteto": "たちつてと", "naninuneno": "なにぬねの"}
UNPRIVILEGED = 65534  # nobody


def placed(text, first=1, next_start=None):
    last = (first - 1 + len(text) - 1) % 25 + 1
    where = f"в поле {first}" if len(text) == 1 else f"в полета от {first} до {last}"
    return f"Поставено {where}: {text}. Следващото начало е {next_start or last % 25 + 1}."


def adopt_orphans():
    """Processes that a daemon leaves behind when it detaches (mozc's server)
    become this process's children, so that they can be found and ended by
    their ids."""
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_CHILD_SUBREAPER = 36
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def give_the_machine_an_id():
    """libdbus ends a program that asks for the machine's id where there is
    none, and Qt's IBus module asks; a fresh root's /etc/machine-id is empty.
    As root, the test then gives itself and what it starts an id of their
    own, over the empty one, in a mount namespace of their own."""
    for path in ("/etc/machine-id", "/var/lib/dbus/machine-id"):
        try:
            if re.fullmatch(r"[0-9a-f]{32}\n?", pathlib.Path(path).read_text()):
                return None
        except OSError:
            pass
    if os.geteuid() != 0 or not os.path.exists("/etc/machine-id"):
        raise unittest.SkipTest("this machine has no id, which D-Bus clients need")
    libc = ctypes.CDLL(None, use_errno=True)
    CLONE_NEWNS = 0x00020000
    if libc.unshare(CLONE_NEWNS) != 0:
        raise OSError(ctypes.get_errno(), "unshare")
    # Where / is a mount of its own, nothing mounted here is seen outside.
    subprocess.run(["mount", "--make-rprivate", "/"], capture_output=True)
    machine_id = tempfile.NamedTemporaryFile("w", prefix="pimarok-machine-id-")
    machine_id.write(uuid.uuid4().hex + "\n")
    machine_id.flush()
    subprocess.run(["mount", "--bind", machine_id.name, "/etc/machine-id"], check=True)
    return machine_id


def children_of(pid):
    found = []
    for task in pathlib.Path(f"/proc/{pid}/task").glob("*"):
        try:
            found += [int(child) for child in (task / "children").read_text().split()]
        except OSError:
            pass
    return found


def descendants_of(pid):
    found = []
    for child in children_of(pid):
        found += [child, *descendants_of(child)]
    return found


class InputMethodSession(accessibility_bus.DesktopSession):
    """The desktop session with a session bus that the unprivileged daemon
    may join as well, and a directory every user reaches for its home."""

    def _start_session_bus(self):
        self.shared_dir = tempfile.mkdtemp(prefix="pimarok-ime-")
        os.chmod(self.shared_dir, 0o755)
        self._bus = SessionBus(self.env, everyone=True)
        self._remember("session bus", self._bus.process)
        return self._bus.address

    def close(self):
        super().close()
        if getattr(self, "_bus", None):
            self._bus.close()
        if getattr(self, "shared_dir", None):
            shutil.rmtree(self.shared_dir, ignore_errors=True)


class Daemon:
    """The input method's daemon, started here; it and every process it
    started are ended here by their ids."""

    def __init__(self, session, desk):
        self.session = session
        self.desk = desk
        self.home = tempfile.mkdtemp(prefix="pimarok-ime-home-", dir=session.shared_dir)
        self.as_root = os.geteuid() == 0
        self.env = dict(session.env, HOME=self.home, XDG_CONFIG_HOME=f"{self.home}/config",
                        XDG_DATA_HOME=f"{self.home}/data", XDG_CACHE_HOME=f"{self.home}/cache",
                        XDG_RUNTIME_DIR=f"{self.home}/runtime")
        desk.show_to(self.env)
        self.log = tempfile.TemporaryFile()
        self.process = None
        try:
            self.prepare()
            self._start()
        except BaseException:
            self.close()
            raise

    def prepare(self):
        for name in ("config", "data", "cache", "runtime"):
            os.makedirs(f"{self.home}/{name}", mode=0o700, exist_ok=True)

    def hand_over(self):
        """Gives the daemon's home to the unprivileged user it runs as."""
        if self.as_root:
            for directory, _, files in os.walk(self.home):
                os.chown(directory, UNPRIVILEGED, UNPRIVILEGED)
                for name in files:
                    os.chown(os.path.join(directory, name), UNPRIVILEGED, UNPRIVILEGED)

    def start(self, command, unprivileged):
        if unprivileged and self.as_root:
            command = ["setpriv", f"--reuid={UNPRIVILEGED}", f"--regid={UNPRIVILEGED}", "--clear-groups",
                       "--", *command]
        self.process = subprocess.Popen(command, env=self.env, stdout=self.log, stderr=self.log)

    def printed(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def close(self):
        if self.process is not None:
            helpers = descendants_of(self.process.pid)
            end_child(self.process, grace=5)
            # What detached from it is now a child of this process.
            known = {started.pid for started in self.session._started if isinstance(started, subprocess.Popen)}
            orphans = [pid for pid in children_of(os.getpid()) if pid not in known]
            for pid in reversed(helpers + orphans):
                end_process(pid)
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


class IBus(Daemon):
    """ibus-daemon on a bus of its own (run as the test's own user: anthy
    does not mind root), with anthy or the test's own engine in every box."""

    def _start(self):
        # anthy starts in its Latin mode; a Japanese user's starts in
        # hiragana. Its settings from a file of the test's own.
        settings = pathlib.Path(self.home, "config", "glib-2.0", "settings")
        settings.mkdir(parents=True)
        (settings / "keyfile").write_text("[org/freedesktop/ibus/engine/anthy/common]\ninput-mode=0\n")
        self.env["GSETTINGS_BACKEND"] = "keyfile"
        # The engines Debian installs, and the test's own.
        components = pathlib.Path(self.home, "components")
        components.mkdir()
        (components / "hiding.xml").write_text(hiding_engine.component(sys.executable))
        self.env["IBUS_COMPONENT_PATH"] = f"/usr/share/ibus/component:{components}"
        self.start(["ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--config=disable"],
                   unprivileged=False)
        # The daemon writes its address where its clients look for it: in
        # the configuration directory, under the machine's id and the display.
        self.address = wait_until(self._address, 30, "the IBus daemon's address")
        self.env["IBUS_ADDRESS"] = self.address
        self.bus = wait_until(self._connect, 30, "the IBus daemon")
        self.engine = None

    def use(self, engine):
        """Makes `engine` the engine of every box that gets the focus from now on."""
        if engine == self.engine:
            return
        # Choosing the engine starts it; the choice may answer before the
        # engine is up (and then with a failure), so the test waits for the
        # engine's name on the daemon's bus.
        subprocess.run(["ibus", "engine", engine], env=self.env, timeout=30, capture_output=True)
        bus_name = ENGINE_BUS_NAMES[engine]
        wait_until(lambda: self.bus.has_owner(bus_name) and subprocess.run(
            ["ibus", "engine"], env=self.env, timeout=30, capture_output=True, text=True).stdout.strip() == engine,
            30, f"the engine {engine} on IBus")
        self.engine = engine

    def close(self):
        if getattr(self, "bus", None) is not None:
            self.bus.close()
        super().close()

    def _address(self):
        if self.process.poll() is not None:
            raise AssertionError("ibus-daemon ended:\n" + self.printed())
        for written in pathlib.Path(self.env["XDG_CONFIG_HOME"], "ibus", "bus").glob("*"):
            for line in written.read_text().splitlines():
                if line.startswith("IBUS_ADDRESS="):
                    return line.split("=", 1)[1]
        return None

    def _connect(self):
        if self.process.poll() is not None:
            raise AssertionError("ibus-daemon ended:\n" + self.printed())
        try:
            return accessibility_bus.Bus(self.address)
        except GLib.Error:
            return None

    def program_env(self):
        return {"QT_IM_MODULE": "ibus", "XDG_CONFIG_HOME": self.env["XDG_CONFIG_HOME"]}



ENGINE_BUS_NAMES = {"anthy": "org.freedesktop.IBus.Anthy", hiding_engine.NAME: hiding_engine.BUS_NAME}

FCITX_PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
"""

FCITX_CONFIG = """[Behavior]
ActiveByDefault=True
ShareInputState=All
"""


class Fcitx5(Daemon):
    """fcitx5 on the session bus, mozc active in every box."""

    def _start(self):
        config = pathlib.Path(self.home, "config", "fcitx5")
        config.mkdir(parents=True)
        (config / "profile").write_text(FCITX_PROFILE)
        (config / "config").write_text(FCITX_CONFIG)
        self.hand_over()
        # Its frontend for the desktop's own input method protocol: the X
        # connection, or sway's input method (Fcitx's Wayland frontend).
        frontends = "xcb" if self.desk.name == "x11" else "wayland,waylandim"
        self.start(["fcitx5", "--disable=all", f"--enable=dbus,dbusfrontend,keyboard,mozc,{frontends},classicui"],
                   unprivileged=True)
        try:
            wait_until(self._on_the_bus, 30, "Fcitx 5 on the session bus")
        except AssertionError as failure:
            raise AssertionError(f"{failure}:\n{self.printed()}") from None

    def _on_the_bus(self):
        if self.process.poll() is not None:
            raise AssertionError("fcitx5 ended:\n" + self.printed())
        return self.session.session_bus.has_owner("org.fcitx.Fcitx5")

    def use(self, engine):
        pass

    def program_env(self):
        return {"QT_IM_MODULE": "fcitx"}


class X11Desk:
    """The session's X server: the program's window in it, keys and clicks
    through xdotool, pictures of the window."""

    name = "x11"
    pointer = True

    def __init__(self, session):
        self.session = session

    def show_to(self, env):
        pass

    def start(self, extra_env):
        return X11Program(self.session, accessibility_bus.program_path(), extra_env)

    @staticmethod
    def errors(program):
        return program.close()

    def xdotool(self, program, *arguments):
        return program._xdotool(*arguments)

    def type(self, program, text):
        self.xdotool(program, "type", "--delay", "30", text)

    def key(self, program, key):
        self.xdotool(program, "key", key)

    def click(self, program, x, y):
        self.xdotool(program, "mousemove", "--window", program.window, str(x), str(y), "click", "1")

    def window_picture(self, program):
        return Screenshot.of_window(self.session.env, program.window), (0, 0)

    def close(self):
        pass


class SwayDesk:
    """sway, as the unprivileged user, its clients' keys from a virtual
    keyboard (wtype). The program runs as the test's user, beside the
    session's buses, with sway's socket named by its path."""

    name = "sway"
    pointer = False

    def __init__(self, session):
        self.session = session
        self.sway = Sway()
        self.socket = str(self.sway.runtime / self.sway.env["WAYLAND_DISPLAY"])
        # sway's seat has a keyboard only while a virtual one is there: each
        # wtype's keyboard would come with its first key already down (which
        # a client takes for held, not pressed) and leave with the window's
        # focus. One that stays, and types nothing, keeps the seat's.
        self.keyboard = subprocess.Popen(as_unprivileged(["wtype", "-s", "86400000"]), env=self.sway.env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: any(device["type"] == "keyboard" for device in self.sway.swaymsg("-t", "get_inputs")),
                       what="sway's seat with a keyboard")
        except BaseException:
            self.close()
            raise

    def show_to(self, env):
        env.pop("DISPLAY", None)
        env["WAYLAND_DISPLAY"] = self.socket

    def start(self, extra_env):
        env = dict(self.session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **extra_env)
        self.show_to(env)
        program = WaylandProgram(types.SimpleNamespace(env=env), accessibility_bus.program_path())
        try:
            program.origin = wait_until(lambda: self.client_area(program), what="the window on sway's screen")
        except BaseException:
            program.close()
            raise
        return program

    def client_area(self, program):
        if program.process.poll() is not None:
            raise AssertionError(f"the program ended with {program.process.returncode}:\n{program.printed()}")
        return find_client_area(self.sway.screenshot())

    @staticmethod
    def errors(program):
        printed = program.printed()
        program.close()
        return printed

    def wtype(self, *arguments):
        run(*as_unprivileged(["wtype", *arguments]), env=self.sway.env)

    def type(self, program, text):
        self.wtype("-d", "30", text)

    def key(self, program, key):
        """A key in xdotool's names: "Return", "ctrl+z"."""
        *modifiers, name = key.split("+")
        pressed = [word for modifier in modifiers for word in ("-M", modifier)]
        released = [word for modifier in reversed(modifiers) for word in ("-m", modifier)]
        self.wtype(*pressed, "-k", name, *released)

    def window_picture(self, program):
        return self.sway.screenshot(), program.origin

    def close(self):
        end_child(self.keyboard)
        self.sway.close()


SESSION = None
DESK = None
DAEMON = None
MACHINE_ID = None


def setUpModule():
    global Atspi, GLib, SESSION, DESK, DAEMON
    adopt_orphans()
    global MACHINE_ID
    MACHINE_ID = give_the_machine_an_id()
    session = InputMethodSession()
    try:
        os.environ.update(session.env)
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi as atspi, GLib as glib
        Atspi, GLib = atspi, glib
        Atspi.init()
        # An announcement is read as it arrives, from a program that may be
        # slow to answer beside a busy make test (the client's own timeout
        # is under a second).
        Atspi.set_timeout(20000, 30000)
        DESK = (SwayDesk if DESKTOP == "sway" else X11Desk)(session)
        DAEMON = (IBus if ENGINE == "ibus" else Fcitx5)(session, DESK)
    except BaseException:
        if DESK is not None:
            DESK.close()
        session.close()
        raise
    SESSION = session


def tearDownModule():
    try:
        if DAEMON is not None:
            DAEMON.close()
    finally:
        DESK.close()
        SESSION.close()
        if MACHINE_ID is not None:
            subprocess.run(["umount", "/etc/machine-id"], capture_output=True)
            MACHINE_ID.close()


class X11Program(accessibility_bus.Program):
    def __init__(self, session, executable, extra_env):
        saved = session.env
        session.env = dict(saved, **extra_env)
        try:
            super().__init__(session, executable)
        finally:
            session.env = saved


class InputMethodCase(ScreenReader, unittest.TestCase):
    """The program with the entry box focused, the engine `engine` in it,
    reached through the input method module `im_module` (None: the
    daemon's own module for Qt)."""

    engine = "anthy"
    im_module = None

    def setUp(self):
        DAEMON.use(self.engine)
        extra_env = DAEMON.program_env()
        if self.im_module:
            extra_env["QT_IM_MODULE"] = self.im_module
        # The listener is there before the program, as a screen reader
        # running already is: the program learns of it as it joins the bus.
        # Registered after, it was now and then missed on two busy cores,
        # and nothing at all was heard from the program.
        self.said = []
        self.listener = Atspi.EventListener.new(self.heard)
        for kind in (SHOWING, ANNOUNCED):
            self.listener.register(kind)
            self.addCleanup(self.listener.deregister, kind)
        self.program = DESK.start(extra_env)
        self.addCleanup(self.close_program)
        self.app = self.wait_for(self.find_application, "the program on the accessibility bus")
        self.frame = self.wait_for(self.window, "the window on the accessibility bus")
        self.wait_for(lambda: len(self.cells()) == 25 and self.focused() == STATEMENT, "the window's controls")
        self.go_to(ENTRY_BOX)

    def close_program(self):
        errors = DESK.errors(self.program)
        for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
            self.assertNotIn(marker, errors)

    # -- what the screen reader hears and reads -----------------------------

    def heard(self, event):
        """An announcement, read when it arrives, as a screen reader reads it:
        an announcement event with its text, or a notification that appears,
        read by its name."""
        if event.type.startswith(ANNOUNCED):
            self.said.append(event.any_data)
        elif event.type.startswith(SHOWING) and event.detail1 == 1 and \
                event.source.get_role() in (Atspi.Role.NOTIFICATION, Atspi.Role.ALERT):
            self.said.append(event.source.get_name())

    def wait_for(self, condition, what, timeout=30.0):
        try:
            return super().wait_for(condition, what, timeout)
        except AssertionError as failure:
            seen = f" (the box held {self.box_text()!r}; heard: {self.said})" if hasattr(self, "frame") else ""
            raise AssertionError(f"{failure}{seen}") from None

    def window(self):
        """The object that holds the window's controls: the application's
        window, or on Wayland the one inside the frame the program draws
        round it."""
        def holding(accessible, depth):
            children = self.children(accessible)
            if any(child.get_role() == Atspi.Role.PANEL for child in children):
                return accessible
            return next(filter(None, (holding(child, depth - 1) for child in children)), None) if depth else None
        return holding(self.app, 2)

    def control(self, name):
        """The control that takes the focus called `name` (not the heading of the same name)."""
        return next(c for c in self.children(self.frame)
                    if c.get_name() == name and c.get_role() in (Atspi.Role.TEXT, Atspi.Role.LIST, Atspi.Role.PUSH_BUTTON))

    def entry_box(self):
        return self.control(ENTRY_BOX)

    def focused(self):
        """The name of the control that has the focus, or None. A list with
        the focus shows it on its current entry."""
        for name in TAB_ORDER:
            control = self.control(name)
            if self.has_state(control, "FOCUSED") or control.get_role() == Atspi.Role.LIST and any(
                    self.has_state(entry, "FOCUSED") for entry in self.children(control)):
                return name
        return None

    def box_text(self):
        return Atspi.Text.get_text(self.entry_box(), 0, -1)

    def cells(self):
        row = next((c for c in self.children(self.frame) if c.get_role() == Atspi.Role.PANEL), None)
        return [] if row is None else [c for c in self.children(row) if c.get_name().startswith("Поле ")]

    def cell_captions(self):
        captions = []
        for cell in self.cells():
            cell.clear_cache()
            caption = cell.get_name().split(": ", 1)[1]
            captions.append("" if caption == "празно" else caption)
        return "".join(captions)

    @staticmethod
    def has_state(accessible, state):
        accessible.clear_cache()
        return accessible.get_state_set().contains(getattr(Atspi.StateType, state))

    # -- what the user does and sees ------------------------------------------

    def key(self, key):
        DESK.key(self.program, key)

    def go_to(self, control):
        """Puts the focus on `control` as the user does: a click where there
        is a pointer, else Tab, one control at a time."""
        if DESK.pointer:
            DESK.click(self.program, *POINTS[control])
        while not DESK.pointer and self.focused() != control:
            following = TAB_ORDER[(TAB_ORDER.index(self.focused()) + 1) % len(TAB_ORDER)]
            self.key("Tab")
            self.wait_for(lambda: self.focused() == following, f"the focus on {following}")
        self.wait_for(lambda: self.focused() == control, f"the focus on {control}")

    def press(self, button):
        """Presses `button`: a click, or Tab to it and the space bar."""
        if DESK.pointer:
            DESK.click(self.program, *POINTS[button])
        else:
            self.go_to(button)
            self.key("space")

    def box_columns(self):
        """The inside of the entry box, column by column: for each, whether
        each pixel shows ink."""
        shot, (x0, y0) = DESK.window_picture(self.program)
        left, top, width, height = BOX_INSIDE
        return [tuple(sum(shot.at(x0 + x, y0 + y)) < 384 for y in range(top, top + height))
                for x in range(left, left + width)]

    def ink_columns(self):
        """The columns of the entry box that show text: the caret is one."""
        return sum(1 for column in self.box_columns() if any(column))

    def compose(self, romaji):
        """Types `romaji` and waits until its composition shows in the box:
        more columns change than a blinking caret changes, also where the
        box's text scrolls to make room."""
        before = self.box_columns()
        DESK.type(self.program, romaji)
        self.wait_for(lambda: sum(a != b for a, b in zip(before, self.box_columns())) >= 8, "the composition shown")

    def commit(self, romaji, expected_text):
        """Composes `romaji` and confirms it with Enter; waits for the box."""
        self.compose(romaji)
        self.key("Return")
        self.wait_for(lambda: self.box_text() == expected_text, f"the box holding {expected_text!r}")

    def fill(self, count):
        """Commits `count` kana (a multiple of five) in one composition."""
        romaji = "".join(list(FIVE)[: count // 5])
        self.commit(romaji, "".join(FIVE[r] for r in list(FIVE)[: count // 5]))
        self.settle()
        self.said.clear()
        return self.box_text()

    def announced(self, expected):
        self.wait_for(lambda: len(self.said) >= len(expected), f"{expected} announced")
        self.settle()
        self.assertEqual(self.said, expected)

    def cancel_and_place(self, before):
        """Composes, cancels with Escape, then presses "Въведи", which takes
        the focus from the box, where a module may still commit what it
        last showed: only what the box held before is placed."""
        drawn = self.ink_columns()
        self.compose("nihon")
        self.key("Escape")
        self.wait_for(lambda: self.ink_columns() <= drawn + 2, "the composition gone from the screen")
        self.settle()
        self.press(ENTER_BUTTON)
        self.announced([placed(before) if before else NOTHING_PLACED])
        self.assertEqual(self.cell_captions(), before)

    def start_afresh(self):
        """Clears the row and goes back to the entry box."""
        self.said.clear()
        self.press(CLEAR_BUTTON)
        self.announced([CLEARED])
        self.said.clear()
        self.go_to(ENTRY_BOX)


class TypingThroughAnInputMethod(InputMethodCase):

    def test_a_commit_into_a_box_of_twenty_is_cut_and_undone_alone(self):
        before = self.fill(20)
        self.commit("kakikukeko" + "sasisuseso", before + "かきくけこ")
        self.announced([LIMIT])
        self.key("ctrl+z")
        self.wait_for(lambda: self.box_text() == before, "the box as it was before the cut commit")
        self.press(ENTER_BUTTON)
        self.announced([LIMIT, placed(before)])
        self.assertEqual(self.cell_captions(), before)

    def test_a_commit_into_a_full_box_changes_nothing(self):
        full = self.fill(25)
        self.compose("ka")
        self.key("Return")
        self.announced([LIMIT])
        self.assertEqual(self.box_text(), full)

    def test_a_cancelled_composition_never_enters_the_box(self):
        for filled in (0, 20, 25):
            with self.subTest(filled=filled):
                before = self.fill(filled) if filled else ""
                self.cancel_and_place(before)
                self.start_afresh()

    @unittest.skipUnless(DESKTOP != "sway", "no pointer: the keyboard user's Tab, pressed while composing, goes to "
                         "the input method, not to the button")
    def test_a_commit_and_a_press_in_one_click_are_each_announced_once(self):
        before = self.fill(20)
        self.compose("kakikukeko" + "sasisuseso")
        # The press takes the focus from the box. A module may commit the
        # open composition then (which is cut) or drop it: its own choice.
        # Either way the click places what the box then holds, and each of
        # the two is said once, in order.
        self.press(ENTER_BUTTON)
        self.wait_for(lambda: self.said and self.said[-1].startswith("Поставено"), "the placement announced")
        self.settle()
        placed_text = self.cell_captions()
        self.assertIn(placed_text, (before, before + "かきくけこ"))
        self.assertEqual(self.said, ([LIMIT] if placed_text != before else []) + [placed(placed_text)])
        self.assertEqual(self.box_text(), "")


@unittest.skipUnless(DESKTOP == "sway", "the compositor's text-input protocol is Wayland's")
class TypingThroughTheCompositor(TypingThroughAnInputMethod):
    """Qt's own Wayland module: the keys go to the input method through sway
    (text-input version 3 to sway, sway's input method protocol to Fcitx),
    where Qt speaks that version; else the test says so and leaves it."""

    im_module = "wayland"

    def setUp(self):
        super().setUp()
        offered = any('"zwp_text_input_manager_v3"' in offer for offer in self.program.events("wl_registry.global"))
        self.assertTrue(offered, "sway offers no text-input version 3")
        if not any('"zwp_text_input_manager_v3"' in bound for bound in self.program.requests("wl_registry.bind")):
            self.skipTest("this Qt speaks no text-input version 3, the one sway offers: its users on sway type "
                          "through the input method's D-Bus module")

    def test_the_space_bar_presses_the_focused_button(self):
        """After typing through the input method, Tab to each button and the
        space bar: the button does what it says, and the box takes the input
        method again when the focus comes back to it."""
        before = self.fill(5)
        for button, heard, row in ((ENTER_BUTTON, placed(before), before), (CLEAR_BUTTON, CLEARED, "")):
            with self.subTest(button=button):
                self.said.clear()
                self.go_to(button)
                self.key("space")
                self.announced([heard])
                self.assertEqual(self.cell_captions(), row)
        self.go_to(ENTRY_BOX)
        self.commit("kakikukeko", "かきくけこ")
        self.said.clear()
        self.press(ENTER_BUTTON)
        self.announced([placed("かきくけこ")])
        self.assertEqual(self.cell_captions(), "かきくけこ")


@unittest.skipUnless(ENGINE == "ibus", "an engine of IBus")
class ACompositionHiddenOnEscape(InputMethodCase):
    """IBus's pinyin engine hides its composition on Escape rather than
    emptying it; Qt's IBus module may keep it and commit it as the focus
    moves on."""

    engine = hiding_engine.NAME

    def test_a_hidden_composition_never_enters_the_box(self):
        for filled in ("", "あいうえお" * 5):
            with self.subTest(filled=len(filled)):
                if filled:
                    self.commit("abcde" * 5, filled)
                    self.settle()
                    self.said.clear()
                self.cancel_and_place(filled)
                self.start_afresh()


if __name__ == "__main__":
    unittest.main(verbosity=2)
