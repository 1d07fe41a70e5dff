# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Real desktops for the program: X11 window managers in a private X server,
each with a session bus of its own, and the Wayland compositors weston
(headless or inside a private X server that stands in for the user's input
devices), sway (headless, as an unprivileged user, since it refuses root),
KWin (virtual, with a session bus of its own) and cage, the kiosk compositor
(headless, as an unprivileged user, with the program as its one client). Every server here is started by
the test and ended by its process id."""

import collections
import configparser
import json
import pwd
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import time

from support.design import CLIENT_SIZE, GREEN, LAVENDER
from support.processes import SessionBus, end_child, end_process, run, wait_until
from support.x11 import Screenshot, XServer
from support.program import Program

SOURCE = pathlib.Path(__file__).resolve().parents[2]
DESKTOP_ENTRY = SOURCE / "packaging" / "org.example.pimarok.desktop"

# Where the statement's text caret blinks in the client area (left, top,
# right, bottom): at the start of its text, where the window puts it, since
# the statement has the focus when the window is first shown.
CARET = (19, 171, 24, 193)


def desktop_entry():
    """The program's desktop entry: its id (file name without .desktop) and its keys."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(DESKTOP_ENTRY, encoding="utf-8")
    return DESKTOP_ENTRY.name.removesuffix(".desktop"), entry["Desktop Entry"]


# How each window manager is started for a private X server, and how it is
# seen to be ready: it names itself on the root window.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    "metacity": ["metacity", "--replace", "--no-composite"],
}


class WindowManager:
    """An X server of its own with a window manager and a session bus in it."""

    def __init__(self, name):
        self.name = name
        self.server = XServer()
        self.home = tempfile.TemporaryDirectory(prefix="pimarok-wm-")
        try:
            env = self.server.env
            # Settings of the window manager and of GLib go to a home of its own.
            env["HOME"] = self.home.name
            env["XDG_CONFIG_HOME"] = os.path.join(self.home.name, "config")
            env["XDG_CACHE_HOME"] = os.path.join(self.home.name, "cache")
            env["XDG_DATA_HOME"] = os.path.join(self.home.name, "data")
            env["GSETTINGS_BACKEND"] = "memory"
            env["NO_AT_BRIDGE"] = "1"
            self.bus = SessionBus(env)
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
            self.log = tempfile.TemporaryFile()
            self.process = subprocess.Popen(WINDOW_MANAGERS[name], env=env, stdout=self.log,
                                            stderr=self.log)
            wait_until(self.ready, timeout=60, what=f"{name} taking over the screen")
        except BaseException:
            self.close()
            raise

    def ready(self):
        if self.process.poll() is not None:
            raise AssertionError(f"{self.name} ended with {self.process.returncode}:\n{self.output()}")
        root = run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", env=self.server.env).stdout
        return "window id" in root

    def output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def close(self):
        if getattr(self, "process", None):
            end_child(self.process)
        if getattr(self, "bus", None):
            self.bus.close()
        if getattr(self, "log", None):
            self.log.close()
        self.server.close()
        self.home.cleanup()


class X11Window:
    """The program's window as an X client sees it."""

    def __init__(self, env, window_id):
        self.env, self.id = env, window_id

    def prop(self, name):
        return run("xprop", "-id", self.id, name, env=self.env).stdout

    def atoms(self, name):
        """The atoms listed in an ATOM[] property, e.g. _NET_WM_STATE."""
        value = self.prop(name)
        return set(re.findall(r"_[A-Z_]+", value.split("=", 1)[1])) if "=" in value else set()

    def strings(self, name):
        return re.findall(r'"((?:[^"\\]|\\.)*)"', self.prop(name))

    def client_size(self):
        info = run("xwininfo", "-id", self.id, env=self.env).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return int(fields["Width"]), int(fields["Height"])

    def screenshot(self):
        return Screenshot.of_window(self.env, self.id)


class Compositor:
    """A Wayland compositor started by a test, its output in `log`."""

    name = None

    def alive(self):
        if self.process.poll() is not None:
            self.log.seek(0)
            raise AssertionError(f"{self.name} ended with {self.process.returncode}:\n"
                                 + self.log.read().decode("utf-8", "replace"))
        return True


class Weston(Compositor):
    """weston 10 with a socket of its own: headless, or in the window of an X
    server (its X11 backend), where xdotool stands in for mouse and keyboard."""

    name = "weston"

    def __init__(self, x_server=None, width=800, height=600):
        self.size = (width, height)
        self.dir = tempfile.TemporaryDirectory(prefix="pimarok-weston-")
        runtime = pathlib.Path(self.dir.name, "runtime")
        runtime.mkdir(mode=0o700)
        config = pathlib.Path(self.dir.name, "weston.ini")
        # No animations and no panel: the first pictures must show the window as it is.
        config.write_text("[core]\nidle-time=0\n"
                          "[shell]\npanel-position=none\nlocking=false\nanimation=none\n"
                          "close-animation=none\nstartup-animation=none\nfocus-animation=none\n"
                          "background-color=0xff404040\n"
                          "[keyboard]\nkeymap_layout=us\n")
        self.socket = "pimarok-" + os.path.basename(self.dir.name)
        env = dict(x_server.env if x_server else os.environ, XDG_RUNTIME_DIR=str(runtime))
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_WAYLAND_DECORATION",
                     "QT_WAYLAND_DISABLE_WINDOWDECORATION"):
            env.pop(name, None)
        if x_server is None:
            env.pop("DISPLAY", None)
            backend = ["--backend=headless-backend.so"]
        else:
            backend = ["--backend=x11-backend.so"]
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            ["weston", *backend, "--use-pixman", "--debug", f"--socket={self.socket}",
             f"--config={config}", f"--width={width}", f"--height={height}"],
            env=env, stdout=self.log, stderr=self.log)
        self.env = dict(env, WAYLAND_DISPLAY=self.socket)
        try:
            wait_until(lambda: self.alive() and (runtime / self.socket).exists(), what="weston starting")
        except BaseException:
            self.close()
            raise

    def screenshot(self):
        """The whole output, as weston's screenshooter takes it."""
        shots = pathlib.Path(self.dir.name, "shots")
        shots.mkdir(exist_ok=True)
        for old in shots.iterdir():
            old.unlink()
        # The screenshooter writes into its working directory.
        tool_output("weston-screenshooter", subprocess.run, ["weston-screenshooter"], env=self.env, cwd=shots,
                    check=True, capture_output=True, timeout=30)
        picture = wait_until(lambda: next(shots.glob("*.png"), None), what="a screenshot")
        ppm = subprocess.run(["convert", str(picture), "ppm:-"], check=True, capture_output=True,
                             timeout=30).stdout
        return Screenshot.from_ppm(ppm)

    def close(self):
        end_child(self.process)
        self.log.close()
        self.dir.cleanup()


# The unprivileged user that runs sway and its clients.
UNPRIVILEGED = pwd.getpwnam("nobody")


def as_unprivileged(command):
    return ["setpriv", f"--reuid={UNPRIVILEGED.pw_uid}", f"--regid={UNPRIVILEGED.pw_gid}", "--init-groups",
            *command]


def session_folder(prefix, unprivileged=False):
    """A folder of its own for a desktop session, with a runtime folder and a
    home in it: the folder, and the paths of it, the runtime and the home.
    For the unprivileged user, that user may read the folder and owns the two."""
    folder = tempfile.TemporaryDirectory(prefix=prefix)
    base = pathlib.Path(folder.name)
    runtime, home = base / "runtime", base / "home"
    runtime.mkdir(mode=0o700)
    home.mkdir()
    if unprivileged:
        base.chmod(0o755)
        for path in (runtime, home):
            os.chown(path, UNPRIVILEGED.pw_uid, UNPRIVILEGED.pw_gid)
    return folder, base, runtime, home


class ToolFailed(AssertionError):
    """A test tool that is missing or failed: the test cannot go on, and
    waiting would not mend it."""


def tool_output(tool, function, *arguments, **keywords):
    """What `function` gives, where it runs the test tool `tool`; a failure of
    the tool fails the test at once and names the tool."""
    try:
        return function(*arguments, **keywords)
    except FileNotFoundError as error:
        raise ToolFailed(f"the test tool {tool} is missing: {error}") from None
    except subprocess.CalledProcessError as error:
        printed = error.stderr.decode("utf-8", "replace") if isinstance(error.stderr, bytes) else error.stderr
        raise ToolFailed(f"the test tool {tool} failed ({describe_status(error.returncode)}):\n{printed}") from None


def describe_status(status):
    return f"killed by signal {-status}" if status < 0 else f"status {status}"


def png_to_screenshot(path):
    ppm = tool_output("convert", subprocess.run, ["convert", str(path), "ppm:-"], check=True, capture_output=True,
                      timeout=30).stdout
    return Screenshot.from_ppm(ppm)


class Sway(Compositor):
    """sway 1.7 on wlroots' headless backend, with pixman, a socket, a
    runtime directory and a home of its own, run as an unprivileged user with
    the program's window floating (as sway puts a window of fixed size) or
    tiled. grim takes its screenshots."""

    # The colours of sway's title bar for the focused window, so that the
    # tests know them: border, background, text, indicator, child border.
    TITLE_COLOURS = "#4c7899 #285577 #ffffff #2e9ef4 #285577"
    name = "sway"
    def __init__(self, tiled=False, width=1024, height=768, scale=1, second_scale=None):
        """`second_scale`: a second output of the same size right of the
        first, HEADLESS-2, at that scale."""
        self.size = (width, height)
        self.dir, base, self.runtime, home = session_folder("pimarok-sway-", unprivileged=True)
        config = base / "config"
        floating = "disable" if tiled else "enable"
        second = (f"output HEADLESS-2 resolution {width}x{height} position {width} 0 scale {second_scale}\n"
                  if second_scale else "")
        config.write_text(f"output HEADLESS-1 resolution {width}x{height} position 0 0 scale {scale}\n" + second +
                          "xwayland disable\n"
                          "default_border normal 2\n"
                          "default_floating_border normal 2\n"
                          "focus_follows_mouse no\n"
                          # A key that a loaded machine releases late must not
                          # repeat: the tests' keys are typed, never held.
                          "input type:keyboard repeat_delay 60000\n"
                          f"client.focused {self.TITLE_COLOURS}\n"
                          f'for_window [app_id="org.example.pimarok"] floating {floating}\n'
                          # The tests' plain Qt window of fixed size likewise.
                          f'for_window [app_id="org.example.plain-qt-window"] floating {floating}\n')
        config.chmod(0o644)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home),
               "XDG_RUNTIME_DIR": str(self.runtime), "XDG_CONFIG_HOME": str(home / "config"),
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1",
               "WLR_HEADLESS_OUTPUTS": "2" if second_scale else "1", "LANG": "C.UTF-8"}
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(as_unprivileged(["sway", "--config", str(config)]), env=env,
                                        stdout=self.log, stderr=self.log)
        try:
            socket = wait_until(lambda: self.alive() and next(self.runtime.glob("wayland-*[0-9]"), None),
                                what="sway's Wayland socket")
            ipc = wait_until(lambda: next(self.runtime.glob("sway-ipc.*.sock"), None), what="sway's IPC socket")
            self.env = dict(env, WAYLAND_DISPLAY=socket.name, SWAYSOCK=str(ipc))
            wait_until(lambda: len(self.outputs()) == (2 if second_scale else 1), what="sway's outputs")
        except BaseException:
            self.close()
            raise

    def swaymsg(self, *arguments):
        return json.loads(run(*as_unprivileged(["swaymsg", "--raw", *arguments]), env=self.env).stdout)

    def outputs(self):
        return [output for output in self.swaymsg("-t", "get_outputs") if output.get("active")]

    def view(self, app_id):
        """sway's node of the window with `app_id`, or None."""
        def find(node):
            if node.get("app_id") == app_id:
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = find(child)
                if found:
                    return found
            return None
        return find(self.swaymsg("-t", "get_tree"))

    def screenshot(self, output=None):
        """The whole layout, or one output (e.g. HEADLESS-2) at its own scale."""
        picture = self.runtime / "shot.png"
        chosen = ["-o", output] if output else []
        tool_output("grim", run, *as_unprivileged(["grim", *chosen, str(picture)]), env=self.env)
        return png_to_screenshot(picture)

    def close_window(self, app_id):
        self.swaymsg(f'[app_id="{app_id}"]', "kill")

    def close(self):
        end_child(self.process)
        self.log.close()
        self.dir.cleanup()


class KWin(Compositor):
    """KWin with a socket, a home and a session bus of its own, its output a
    window in a private X server (its X11 windowed backend), whose picture
    is the screen. Debian's kwin_wayland carries a file capability that
    containers refuse to grant: a copy of it, which has none, runs without
    the permission checks that need it. KWin's scripting closes windows.

    KWin's own screenshots (its screenshot effect, which Spectacle asks) are
    not there to take: KWin 6 offers them under OpenGL compositing alone,
    and its virtual backend composites with OpenGL only on a GPU's render
    node, which a machine without a GPU lacks."""

    name = "KWin"

    def __init__(self, width=1024, height=768):
        self.size = (width, height)
        self.dir, base, runtime, home = session_folder("pimarok-kwin-")
        kwin = base / "kwin_wayland"
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        self.socket = "pimarok-" + base.name
        self.x_server = XServer(width, height)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home),
               "XDG_RUNTIME_DIR": str(runtime), "XDG_CONFIG_HOME": str(home / "config"),
               "XDG_CACHE_HOME": str(home / "cache"), "XDG_DATA_HOME": str(home / "data"),
               "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1", "LANG": "C.UTF-8", "NO_AT_BRIDGE": "1",
               # Painted by the processor, as on a machine without a GPU:
               # KWin 5 would try OpenGL on the X server first, and give up.
               "KWIN_COMPOSE": "Q"}
        self.log = tempfile.TemporaryFile()
        try:
            self.bus = SessionBus(env)
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
            self.process = subprocess.Popen(
                [str(kwin), "--x11-display", self.x_server.display, "--socket", self.socket, "--width", str(width),
                 "--height", str(height), "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities"],
                env=dict(env, DISPLAY=self.x_server.display), stdout=self.log, stderr=self.log)
            # Its clients see the compositor alone, not the X server it shows in.
            self.env = dict(env, WAYLAND_DISPLAY=self.socket)
            wait_until(lambda: self.alive() and (runtime / self.socket).exists() and self.scripting_ready()
                       and self.output_window(), timeout=60, what="KWin starting")
        except BaseException:
            self.close()
            raise
        self.scripts = 0

    def dbus(self, path, method, *arguments):
        return run("dbus-send", "--session", "--print-reply=literal", "--dest=org.kde.KWin", path, method,
                   *arguments, env=self.env).stdout

    def scripting_ready(self):
        return "loadScript" in self.dbus("/Scripting", "org.freedesktop.DBus.Introspectable.Introspect")

    def output_window(self):
        """KWin's output: the one window on the X server's root."""
        tree = run("xwininfo", "-root", "-children", env=self.x_server.env).stdout
        windows = re.findall(r"^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+", tree, re.MULTILINE)
        return next((window for window, width, height in windows
                     if (int(width), int(height)) == self.size), None)

    def run_script(self, source):
        """Runs a KWin script once."""
        self.scripts += 1
        path = pathlib.Path(self.dir.name, f"script-{self.scripts}.js")
        path.write_text(source)
        number = self.dbus("/Scripting", "org.kde.kwin.Scripting.loadScript", f"string:{path}",
                           f"string:pimarok-{self.scripts}").split()[-1]
        # KWin 6 puts the script's object under /Scripting, KWin 5 at the root.
        children = self.dbus("/Scripting", "org.freedesktop.DBus.Introspectable.Introspect")
        script = f"/Scripting/Script{number}" if f'<node name="Script{number}"/>' in children else f"/{number}"
        self.dbus(script, "org.kde.kwin.Script.run")

    def screenshot(self):
        return tool_output("xwd", Screenshot.of_window, self.x_server.env, self.output_window())

    def close_window(self, app_id):
        # KWin 6 calls the list of windows windowList, KWin 5 clientList.
        self.run_script("const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                        "for (const window of windows)\n"
                        f"    if (window.desktopFileName == \"{app_id}\") window.closeWindow();\n")

    def close(self):
        if getattr(self, "process", None):
            end_child(self.process)
        if getattr(self, "bus", None):
            self.bus.close()
        self.log.close()
        self.x_server.close()
        self.dir.cleanup()


class GnomeShell(Compositor):
    """GNOME Shell as a headless Wayland display server with one virtual
    monitor, with a session bus of its own and a second bus standing in for
    the system bus (the shell gives up without one), settings in a key file
    of its own (read by the program and the GTK windows too), no Xwayland.
    Its screenshots come through its own D-Bus service, which answers only
    the screenshot tools it knows: the test's connection takes such a tool's
    name. Scales change through mutter's display configuration service, as
    GNOME's settings do."""

    name = "GNOME Shell"
    # The name of GNOME's own screenshot tool, which the shell lets take pictures.
    SCREENSHOT_TOOL = "org.gnome.Screenshot"

    def __init__(self, width=1920, height=1200, settings=None):
        """`settings`: GSettings keys to set before the shell starts, as
        {"org/gnome/mutter": {"experimental-features": "['scale-monitor-framebuffer']"}}."""
        from gi.repository import Gio  # the tests that need no GNOME run without GObject
        self.size = (width, height)
        self.dir, base, runtime, home = session_folder("pimarok-gnome-")
        keyfile = home / "config" / "glib-2.0" / "settings" / "keyfile"
        keyfile.parent.mkdir(parents=True)
        # No animations and no notices over the windows (the shell's own
        # notice of a session run by root): the pictures must show the window as it is.
        settings = {"org/gnome/desktop/interface": {"enable-animations": "false"},
                    "org/gnome/desktop/notifications": {"show-banners": "false"}, **(settings or {})}
        keyfile.write_text("".join(f"[{path}]\n" + "".join(f"{key}={value}\n" for key, value in keys.items())
                                   for path, keys in settings.items()))
        self.socket = "pimarok-" + base.name
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(home),
               "XDG_RUNTIME_DIR": str(runtime), "XDG_CONFIG_HOME": str(home / "config"),
               "XDG_CACHE_HOME": str(home / "cache"), "XDG_DATA_HOME": str(home / "data"),
               "GSETTINGS_BACKEND": "keyfile", "LANG": "C.UTF-8", "NO_AT_BRIDGE": "1",
               "XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "wayland"}
        self.log = tempfile.TemporaryFile()
        try:
            self.system_bus = SessionBus(env, services=False)
            self.bus = SessionBus(env)
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
            env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus.address
            self.process = subprocess.Popen(
                ["gnome-shell", "--headless", "--wayland", "--no-x11", f"--wayland-display={self.socket}",
                 f"--virtual-monitor={width}x{height}"], env=env, stdout=self.log, stderr=self.log)
            self.env = dict(env, WAYLAND_DISPLAY=self.socket)
            self.connection = Gio.DBusConnection.new_for_address_sync(
                self.bus.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                      ("(su)", (self.SCREENSHOT_TOOL, 4)))
            wait_until(lambda: self.alive() and (runtime / self.socket).exists() and self.started(), timeout=90,
                       what="GNOME Shell starting")
            self.close_overview()
        except BaseException:
            self.close()
            raise
        self.shots = 0

    def call(self, name, path, interface, method, arguments=None, timeout=30):
        """A D-Bus call on the shell's session bus; its answer unpacked.
        `arguments`: (signature, tuple)."""
        from gi.repository import GLib, Gio
        parameters = GLib.Variant(*arguments) if arguments else None
        return self.connection.call_sync(name, path, interface, method, parameters, None,
                                         Gio.DBusCallFlags.NONE, timeout * 1000, None).unpack()

    def overview_shown(self):
        return self.call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
                         ("(ss)", ("org.gnome.Shell", "OverviewActive")))[0]

    def started(self):
        """Whether the shell is on its bus."""
        try:
            self.overview_shown()
            return True
        except Exception:  # not yet
            return False

    def close_overview(self):
        """Closes the overview that the shell opens once it has started,
        which shows every window shrunk."""
        from gi.repository import GLib
        try:
            wait_until(self.overview_shown, timeout=20, what="the overview at start")
        except AssertionError:
            pass  # a shell that starts without it
        self.call("org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Set",
                  ("(ssv)", ("org.gnome.Shell", "OverviewActive", GLib.Variant("b", False))))
        wait_until(lambda: not self.overview_shown(), what="the overview closed")

    def screenshot(self):
        """The whole monitor, as the shell's screenshot service takes it."""
        self.shots += 1
        picture = pathlib.Path(self.dir.name, f"shot-{self.shots}.png")
        done, _ = self.call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                            "org.gnome.Shell.Screenshot", "Screenshot", ("(bbs)", (False, False, str(picture))))
        if not done:
            raise ToolFailed("GNOME Shell took no screenshot")
        shot = png_to_screenshot(picture)
        picture.unlink()
        return shot

    def display_state(self):
        return self.call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                         "org.gnome.Mutter.DisplayConfig", "GetCurrentState")

    def scale(self):
        """The scale of the one logical monitor."""
        return self.display_state()[2][0][2]

    def layout_is_logical(self):
        """Whether monitors are laid out in logical pixels (GNOME's
        fractional scaling, an experimental feature) rather than in the
        device's (its default)."""
        return self.display_state()[3].get("layout-mode") == 1

    def set_scale(self, scale, logical_layout=None):
        """Gives the one monitor `scale`, as GNOME's display settings do;
        `logical_layout` True or False asks for that layout where the shell
        lets it change."""
        from gi.repository import GLib
        serial, monitors, logical, _ = self.display_state()
        (connector, *_), modes, _ = monitors[0]
        mode = next(mode for mode in modes if mode[6].get("is-current"))
        if scale not in mode[5]:
            raise ToolFailed(f"GNOME offers the scales {mode[5]} only, not {scale}")
        x, y, _, transform, primary, _, _ = logical[0]
        properties = {}
        if logical_layout is not None:
            properties["layout-mode"] = GLib.Variant("u", 1 if logical_layout else 2)
        # Method 1: for this session, without asking to keep it.
        self.call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                  "org.gnome.Mutter.DisplayConfig", "ApplyMonitorsConfig",
                  ("(uua(iiduba(ssa{sv}))a{sv})", (serial, 1, [(x, y, scale, transform, primary,
                                                               [(connector, mode[0], {})])], properties)))
        wait_until(lambda: self.scale() == scale, what=f"GNOME at scale {scale}")

    def close(self):
        if getattr(self, "process", None):
            end_child(self.process)
        if getattr(self, "connection", None):
            self.connection.close_sync(None)
        for bus in ("bus", "system_bus"):
            if getattr(self, bus, None):
                getattr(self, bus).close()
        self.log.close()
        self.dir.cleanup()


# A message in libwayland's log (WAYLAND_DEBUG): its time stamp, the name of
# the event queue in braces (libwayland 1.23 on), "discarded" for an event
# that no listener got (1.23 on), an arrow for a request, then the object
# and the message with its arguments. An object is named interface@id before
# 1.23 and interface#id from 1.23 on, in arguments too.
PROTOCOL_LINE = re.compile(r"\[\s*\d+\.\d+\]\s+(?:\{[^}]*\}\s+)?(?P<discarded>discarded\s+)?(?P<sent>->\s+)?"
                           r"(?P<interface>\w+)[@#](?P<object>\d+)\.(?P<message>\w+)\((?P<arguments>.*)\)$")
# An object named in a message's arguments, its id in the group.
PROTOCOL_OBJECT = r"[@#](\d+)"


class Message(collections.namedtuple("Message", "sent interface object name arguments")):
    """One message of the protocol log: a request if `sent`, else an event
    handed to a listener; `object` is the id of the object it is for."""


def copy_program(executable, folder):
    """A copy of the program in `folder`, with the module that it loads on
    Wayland from beside it."""
    program = shutil.copy(executable, folder)
    for module in pathlib.Path(executable).parent.glob("pimarok-*.so"):
        shutil.copy(module, folder)
    return program


class WaylandProgram:
    """The real program as a client of a compositor (weston, sway, KWin), with
    its side of the Wayland protocol logged. `unprivileged`: run as the
    unprivileged user, from a copy that user can read."""

    def __init__(self, compositor, executable, unprivileged=False):
        self.compositor = compositor
        self.protocol = tempfile.TemporaryFile()
        env = dict(compositor.env, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        for name in ("DISPLAY", "QT_WAYLAND_DECORATION", "QT_WAYLAND_DISABLE_WINDOWDECORATION",
                     "QT_WAYLAND_SHELL_INTEGRATION"):
            env.pop(name, None)
        # The sanitizers' settings of a sanitizer build, which the compositors'
        # own environments leave out.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        command = [executable]
        self.copy = None
        if unprivileged:
            self.copy = tempfile.TemporaryDirectory(prefix="pimarok-program-")
            pathlib.Path(self.copy.name).chmod(0o755)
            command = as_unprivileged([copy_program(executable, self.copy.name)])
            # The leak suppressions, where that user can read them.
            suppressions = re.search(r"suppressions=([^:]+)", env.get("LSAN_OPTIONS", ""))
            if suppressions:
                copied = shutil.copy(suppressions.group(1), self.copy.name)
                env["LSAN_OPTIONS"] = env["LSAN_OPTIONS"].replace(suppressions.group(1), copied)
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=self.protocol)

    def printed(self):
        """What the program printed on its error stream, less the protocol log."""
        self.protocol.seek(0)
        lines = self.protocol.read().decode("utf-8", "replace").splitlines()
        return "\n".join(line for line in lines if not re.match(r"\[\s*\d+\.\d+\]", line))

    def messages(self):
        """The protocol log: a Message for every request sent and every event
        handed to a listener."""
        self.protocol.seek(0)
        logged = []
        for line in self.protocol.read().decode("utf-8", "replace").splitlines():
            message = PROTOCOL_LINE.match(line)
            if message and not message["discarded"]:
                logged.append(Message(bool(message["sent"]), message["interface"], message["object"],
                                      message["message"], message["arguments"]))
        return logged

    def requests(self, name):
        """The arguments of every request `name` (e.g. xdg_toplevel.set_title) the program sent."""
        interface, request = name.split(".")
        return [message.arguments for message in self.messages()
                if message.sent and (message.interface, message.name) == (interface, request)]

    def events(self, name):
        """The arguments of every event `name` (e.g. zxdg_toplevel_decoration_v1.configure) the program got."""
        interface, event = name.split(".")
        return [message.arguments for message in self.messages()
                if not message.sent and (message.interface, message.name) == (interface, event)]

    def shown_buffer_sizes(self):
        """The size of each buffer shown in the program's windows (not in its
        pointer's cursor, say), in the order shown."""
        windows, sizes = set(), {}
        for message in self.messages():
            if not message.sent:
                continue
            if (message.interface, message.name) == ("xdg_wm_base", "get_xdg_surface"):
                windows.add(re.findall(PROTOCOL_OBJECT, message.arguments)[-1])
            elif (message.interface, message.name) == ("wl_shm_pool", "create_buffer"):
                # new id, offset, width, height, stride, format
                made = message.arguments.split(", ")
                sizes[re.search(PROTOCOL_OBJECT, made[0]).group(1)] = (int(made[2]), int(made[3]))
            elif (message.interface, message.name) == ("wl_surface", "attach") and message.object in windows:
                buffer = re.search(PROTOCOL_OBJECT, message.arguments)
                if buffer and buffer.group(1) in sizes:
                    yield sizes[buffer.group(1)]

    def last_buffer_size(self):
        """The size of the buffer last shown in the window, or None."""
        shown = None
        for shown in self.shown_buffer_sizes():
            pass
        return shown

    def buffer_sizes(self):
        """The sizes of the buffers the program showed in its windows."""
        return set(self.shown_buffer_sizes())

    def close(self):
        end_child(self.process)
        self.protocol.close()
        if self.copy:
            self.copy.cleanup()


class Cage(WaylandProgram, Compositor):
    """The real program as the one client of cage, Debian's kiosk compositor,
    which starts its client itself and keeps it maximised: headless, with
    pixman, a runtime directory and a socket of its own, run as the
    unprivileged user (cage 0.1 refuses root). A shell between the two keeps
    the program's error stream (its protocol log) and its exit status, since
    the program is cage's child, not the test's. grim takes the screenshots
    where cage offers wlroots' screencopy."""

    name = "cage"

    def __init__(self, executable):
        self.compositor = self
        self.dir, base, self.runtime, _ = session_folder("pimarok-cage-", unprivileged=True)
        program = copy_program(executable, base)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": str(self.runtime),
               "XDG_RUNTIME_DIR": str(self.runtime), "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_HEADLESS_OUTPUTS": "1", "LANG": "C.UTF-8",
               "QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client"}
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        suppressions = re.search(r"suppressions=([^:]+)", env.get("LSAN_OPTIONS", ""))
        if suppressions:
            env["LSAN_OPTIONS"] = env["LSAN_OPTIONS"].replace(suppressions.group(1),
                                                              shutil.copy(suppressions.group(1), base))
        self.log_path, self.pid_path, self.status_path = (self.runtime / name for name in ("log", "pid", "status"))
        shell = '"$0" 2>"$1" & echo $! >"$2"; wait $!; echo $? >"$3"'
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            as_unprivileged(["cage", "--", "sh", "-c", shell, program, str(self.log_path), str(self.pid_path),
                             str(self.status_path)]), env=env, stdout=self.log, stderr=self.log)
        self.protocol = None
        self.copy = None
        try:
            self.pid = wait_until(self.program_pid, what="cage starting the program")
            socket = wait_until(lambda: self.alive() and next(self.runtime.glob("wayland-*[0-9]"), None),
                                what="cage's Wayland socket")
            self.env = dict(env, WAYLAND_DISPLAY=socket.name)
            self.protocol = open(wait_until(lambda: self.log_path.exists() and self.log_path,
                                            what="the program's log"), "rb")
        except BaseException:
            self.close()
            raise

    def program_pid(self):
        self.alive()
        text = self.pid_path.read_text() if self.pid_path.exists() else ""
        return int(text) if text.endswith("\n") else None

    def status(self):
        """The program's exit status, or None while it runs."""
        text = self.status_path.read_text() if self.status_path.exists() else ""
        return int(text) if text.endswith("\n") else None

    def offers(self, interface):
        """Whether cage offers the global `interface`, as the program heard."""
        return any(f'"{interface}"' in offered for offered in self.events("wl_registry.global"))

    def screenshot(self):
        picture = self.runtime / "shot.png"
        tool_output("grim", run, *as_unprivileged(["grim", str(picture)]), env=self.env)
        return png_to_screenshot(picture)

    def close(self):
        end_child(self.process)
        # The program outlives a cage that was killed; it was started here.
        if getattr(self, "pid", None) and self.status() is None:
            end_process(self.pid)
        if self.protocol:
            self.protocol.close()
        self.log.close()
        self.dir.cleanup()


def cpu_seconds(pid):
    """The processor time that process `pid` has used so far, user and system."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# How long a window is watched while nothing happens, and the processor time
# that the program and its compositor may each use meanwhile: a program in a
# loop with its compositor burns most of a core, an idle one next to nothing.
IDLE_SECONDS = 10
IDLE_CPU_MOST = 0.5


def check_idle(test, program, named_pids):
    """Watches for IDLE_SECONDS while nothing happens: each of `named_pids`
    (name: process id) uses less than IDLE_CPU_MOST of processor time. The
    configures that `program` got meanwhile are named on failure."""
    before = {name: cpu_seconds(pid) for name, pid in named_pids.items()}
    configures = len(program.events("xdg_toplevel.configure"))
    time.sleep(IDLE_SECONDS)
    used = {name: cpu_seconds(pid) - before[name] for name, pid in named_pids.items()}
    configured = len(program.events("xdg_toplevel.configure")) - configures
    for name, seconds in used.items():
        test.assertLess(seconds, IDLE_CPU_MOST, f"{name} is busy while nothing happens: {seconds:.2f} s of "
                        f"processor time in {IDLE_SECONDS} s, {configured} configures")


# The program's own frame: its border round the title bar and client area,
# the close button at the bar's right end, the least height of the bar (the
# toolkit's own client-side bar's), and the room that a minimise and a
# maximise button would take left of the close button.
OWN_BORDER = 1
CLOSE_BUTTON_WIDTH = 24
CLOSE_BUTTON_MARGIN = 8
TITLE_BAR_LEAST = 30
BUTTON_ROOM = 40


def own_title_bar_height(program):
    """The height of the program's own title bar, from the size it gives the
    compositor last: what the frame leaves of it (0: no bar of its own)."""
    height = int(program.requests("xdg_toplevel.set_min_size")[-1].split(", ")[1])
    return max(0, height - CLIENT_SIZE[1] - 2 * OWN_BORDER)


def check_own_title_bar(test, shot, origin, bar_height):
    """The program's own title bar in `shot`, right above the client area at
    `origin`: icon, caption and close button, and no other button."""
    test.assertGreaterEqual(bar_height, TITLE_BAR_LEAST, "no title bar of the program's own")
    left, bottom = origin
    right = left + CLIENT_SIZE[0]
    top = bottom - bar_height
    background = shot.at(left + 40, top + 2)

    def ink(x0, x1):
        """Columns between x0 and x1 in which something is drawn on the bar."""
        return [x for x in range(x0, x1) if any(shot.at(x, y) != background for y in range(top + 4, bottom - 4))]

    test.assertTrue(ink(left, left + 30), "no icon at the left end")
    test.assertGreater(len(ink(left + 40, right - CLOSE_BUTTON_WIDTH - BUTTON_ROOM)), 200, "no caption")
    close_left = right - CLOSE_BUTTON_MARGIN - CLOSE_BUTTON_WIDTH
    test.assertTrue(ink(close_left, right), "no close button at the right end")
    # Where the toolkit's own frame puts maximise and minimise, nothing is drawn.
    test.assertEqual(ink(close_left - BUTTON_ROOM, close_left), [])


def find_client_area(shot):
    """The top left corner of the program's client area in a picture of the
    whole screen: the first lavender pixel of the window's background, whose
    left column is lavender from the top down to the list."""
    for y in range(shot.height):
        row = shot.data[3 * shot.width * y:3 * shot.width * (y + 1)]
        position = row.find(bytes(LAVENDER))
        while position >= 0:
            if position % 3 == 0:
                x = position // 3
                if all(shot.at(x, y + dy) == LAVENDER for dy in range(0, 60, 5)):
                    return x, y
            position = row.find(bytes(LAVENDER), position + 1)
    return None


def client_area_drawn(shot, scale=1):
    """The top left corner of the program's client area in `shot` once it is
    drawn (its last cell green, at `scale`), else None."""
    origin = find_client_area(shot)
    if origin and shot.at(origin[0] + 496 * scale, origin[1] + 54 * scale) == GREEN:
        return origin
    return None


def still_running(app):
    """Fails once the program has ended: it will show nothing more."""
    if app.process.poll() is not None:
        raise AssertionError(f"the program ended with {app.process.returncode}:\n{app.printed()}")


def window_shown(app, screenshot, scale=1, sized=None):
    """What wait_until waits on to see the program's window: (the client
    area's top left, the screenshot) once `screenshot()` shows it drawn at
    `scale`, after `sized()` (if given) says a buffer of that scale was shown."""
    def shown():
        still_running(app)
        if sized is not None and not sized():
            return None
        shot = screenshot()
        origin = client_area_drawn(shot, scale)
        return (origin, shot) if origin else None
    return shown


def client_area_on_x11(executable):
    """The program's client area as it shows in an X server of its own, with
    no window manager: the picture that every desktop must show unchanged."""
    server = XServer()
    try:
        program = Program(server, executable)
        try:
            return program.screenshot()
        finally:
            program.close()
    finally:
        server.close()


def settled(picture, what):
    """What `picture` gives (origin, screenshot) once the same picture comes
    twice in a row: a window that takes a new scale may first show its old
    picture enlarged, and draws itself anew in a later frame."""
    last = [None]

    def same_twice():
        taken = picture()
        if taken is None:
            last[0] = None
            return None
        previous, last[0] = last[0], taken
        if previous and previous[0] == taken[0] and previous[1].data == taken[1].data:
            return taken
        return None
    return wait_until(same_twice, what=what)


def differing_pixels(shot, origin, reference, reference_origin=(0, 0), scale=1):
    """The client area's pixels in `shot` (its top left at `origin`) that
    differ from those in `reference`, both at `scale`, leaving out the text
    caret's place in the statement, which blinks."""
    differing = []
    for y in range(CLIENT_SIZE[1] * scale):
        for x in range(CLIENT_SIZE[0] * scale):
            if CARET[0] * scale <= x < CARET[2] * scale and CARET[1] * scale <= y < CARET[3] * scale:
                continue
            if shot.at(origin[0] + x, origin[1] + y) != reference.at(reference_origin[0] + x,
                                                                     reference_origin[1] + y):
                differing.append((x, y))
    return differing


def tools_missing(*extra):
    tools = ["Xvfb", "xdotool", "xprop", "xwininfo", "xwd", "convert", "wmctrl", "dbus-daemon", "weston",
             "weston-screenshooter", *extra] + [command[0] for command in WINDOW_MANAGERS.values()]
    return [tool for tool in tools if shutil.which(tool) is None]
