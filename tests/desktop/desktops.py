# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Real desktops for the program: X11 window managers in a private X server,
each with a session bus of its own, and the Wayland compositor weston, headless
or inside a private X server that stands in for the user's input devices.
Every server here is started by the test and ended by its process id."""

import configparser
import os
import pathlib
import re
import shutil
import subprocess
import tempfile

from support.design import LAVENDER
from support.processes import SessionBus, end_child, run, wait_until
from support.x11 import Screenshot, XServer

SOURCE = pathlib.Path(__file__).resolve().parents[2]
DESKTOP_ENTRY = SOURCE / "packaging" / "org.example.pimarok.desktop"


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


class Weston:
    """weston 10 with a socket of its own: headless, or in the window of an X
    server (its X11 backend), where xdotool stands in for mouse and keyboard."""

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

    def alive(self):
        if self.process.poll() is not None:
            self.log.seek(0)
            raise AssertionError(f"weston ended with {self.process.returncode}:\n"
                                 + self.log.read().decode("utf-8", "replace"))
        return True

    def screenshot(self):
        """The whole output, as weston's screenshooter takes it."""
        shots = pathlib.Path(self.dir.name, "shots")
        shots.mkdir(exist_ok=True)
        for old in shots.iterdir():
            old.unlink()
        # The screenshooter writes into its working directory.
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=shots, check=True,
                       capture_output=True, timeout=30)
        picture = wait_until(lambda: next(shots.glob("*.png"), None), what="a screenshot")
        ppm = subprocess.run(["convert", str(picture), "ppm:-"], check=True, capture_output=True,
                             timeout=30).stdout
        return Screenshot.from_ppm(ppm)

    def close(self):
        end_child(self.process)
        self.log.close()
        self.dir.cleanup()


class WaylandProgram:
    """The real program as a client of weston, with its side of the Wayland protocol logged."""

    def __init__(self, weston, executable):
        self.weston = weston
        self.protocol = tempfile.TemporaryFile()
        env = dict(weston.env, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        env.pop("DISPLAY", None)
        self.process = subprocess.Popen([executable], env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.protocol)

    def printed(self):
        """What the program printed on its error stream, less the protocol log."""
        self.protocol.seek(0)
        lines = self.protocol.read().decode("utf-8", "replace").splitlines()
        return "\n".join(line for line in lines if not re.match(r"\[\s*\d+\.\d+\]", line))

    def requests(self, name):
        """The arguments of every request `name` (e.g. xdg_toplevel.set_title) the program sent."""
        self.protocol.seek(0)
        text = self.protocol.read().decode("utf-8", "replace")
        pattern = re.compile(r"-> " + re.escape(name.split(".")[0]) + r"@\d+\." + re.escape(name.split(".")[1])
                             + r"\((.*)\)$", re.MULTILINE)
        return pattern.findall(text)

    def close(self):
        end_child(self.process)
        self.protocol.close()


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


def tools_missing():
    tools = ["Xvfb", "xdotool", "xprop", "xwininfo", "xwd", "convert", "wmctrl", "dbus-daemon", "weston",
             "weston-screenshooter"] + [command[0] for command in WINDOW_MANAGERS.values()]
    return [tool for tool in tools if shutil.which(tool) is None]
