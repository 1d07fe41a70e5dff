# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""A private Windows under Wine: an X server of its own (Xvfb on a display
number of its own choosing), a fresh temporary WINEPREFIX and the wineserver
of that prefix, started here in the foreground so that its process id is
known. Closing has that wineserver end the prefix's processes and itself
(`wineserver -k` with the prefix), reaps it by that id, ends any process
still left of that prefix (found by the prefix, which no one else uses),
then Xvfb, and removes the prefix.

Nothing of a session is left outside its prefix: Wine's menu builder, which
would write the Start menu's entries into the desktop's own menus, is off, and
closing checks that the user's menu, application, icon and desktop folders
are as they were."""

import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import time

# The tests' shared helpers (tests/support), also when run by CMake's
# emulator or by hand.
from support.processes import end_child
from support.x11 import start_xvfb

# Wine has no Times New Roman; Liberation Serif has its metrics.
FONT_REPLACEMENT = (r"HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements",
                    {"Times New Roman": "Liberation Serif"})
# A program that crashes ends, its backtrace on its standard error, rather
# than waiting behind Wine's crash dialog for a click.
NO_CRASH_DIALOG = (r"HKEY_CURRENT_USER\Software\Wine\WineDbg", {"ShowCrashDialog": 0})


def user_desktop_folders():
    """Where a Windows program's Start-menu entries, icons and file types
    would reach the user's own desktop through Wine's menu builder."""
    home = pathlib.Path.home()
    config = pathlib.Path(os.environ.get("XDG_CONFIG_HOME") or home / ".config")
    data = pathlib.Path(os.environ.get("XDG_DATA_HOME") or home / ".local" / "share")
    return [config / "menus", data / "applications", data / "icons", data / "desktop-directories",
            data / "mime", home / "Desktop"]


def folder_state(folders):
    """Every file and folder under `folders`, with its size and time of change."""
    state = {}
    for folder in folders:
        for root, names, files in os.walk(folder):
            for name in [*names, *files]:
                path = os.path.join(root, name)
                try:
                    info = os.lstat(path)
                except OSError:
                    continue
                state[path] = (info.st_size, info.st_mtime_ns)
    return state


def registry_file(keys):
    """A .reg file setting the values of `keys`: {key: {name: value}}; an int
    is a DWORD, bytes are binary, anything else a string."""
    lines = ["Windows Registry Editor Version 5.00", ""]
    for key, values in keys.items():
        lines.append(f"[{key}]")
        for name, value in values.items():
            if isinstance(value, int):
                lines.append(f'"{name}"=dword:{value:08x}')
            elif isinstance(value, bytes):
                lines.append(f'"{name}"=hex:' + ",".join(f"{byte:02x}" for byte in value))
            else:
                lines.append(f'"{name}"="{value}"')
        lines.append("")
    return "\r\n".join(lines)


class WineSession:
    def __init__(self, registry=None, width=1280, height=1024, keyboard=None, replace_fonts=True):
        """`replace_fonts` false leaves Wine without Times New Roman, as a
        plain Wine is; `registry`: further values for the prefix, as for registry_file;
        `keyboard`: an XKB layout list (setxkbmap -layout) set before Wine
        starts, since Wine reads the keyboard layout once."""
        self.server = None
        self.outside = folder_state(user_desktop_folders())
        self.xvfb, self.display = start_xvfb(width, height)
        self.prefix = tempfile.mkdtemp(prefix="pimarok-wine-")
        try:
            self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEARCH="win64", DISPLAY=self.display,
                            WINEDEBUG="-all",
                            # No Mono and no Gecko: Wine would offer to download them.
                            # No menu builder: it would put the prefix's Start
                            # menu into the desktop's menus.
                            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
            for name in ("WAYLAND_DISPLAY", "XAUTHORITY"):
                self.env.pop(name, None)
            if keyboard:
                subprocess.run(["setxkbmap", "-layout", keyboard], env=self.env, check=True, timeout=30)
            self.server = subprocess.Popen(["wineserver", "--foreground", "--persistent"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # A plain boot: Wine's loader initialises a new prefix itself, and
            # a second "--init" would start a second set of Windows' services,
            # which waits 10 s on the first one's and leaves RpcSs unstarted.
            self.wine("wineboot")
            keys = dict([FONT_REPLACEMENT, NO_CRASH_DIALOG])
            keys.update(registry or {})
            if not replace_fonts:
                keys.pop(FONT_REPLACEMENT[0])
            reg = pathlib.Path(self.prefix) / "pimarok-test.reg"
            reg.write_text(registry_file(keys), encoding="utf-16")
            self.wine("regedit", "/S", str(reg))
        except BaseException:
            self.close()
            raise

    def wine(self, *command, timeout=120):
        """Runs a Windows program to its end; gives what it printed. Its output
        goes to a file, not a pipe: the Windows services it may start hold on
        to their inherited streams, and a pipe would never close. Wine that
        finds its temporary folder half made by another Wine starting beside
        it mends the folder and asks to be run again: it is, up to twice."""
        for _ in range(3):
            with tempfile.TemporaryFile() as output:
                finished = subprocess.run(["wine", *command], env=self.env, timeout=timeout,
                                          stdout=output, stderr=subprocess.STDOUT)
                output.seek(0)
                printed = output.read().decode("utf-8", "replace")
            if finished.returncode == 0 or "please try running the same command again" not in printed:
                break
        if finished.returncode != 0:
            raise RuntimeError(f"wine {' '.join(command)} ended with {finished.returncode}:\n{printed}")
        return printed

    def start(self, *command, **options):
        """Starts a Windows program and leaves it running."""
        return subprocess.Popen(["wine", *command], env=self.env, **options)

    def _prefix_processes(self):
        """Processes of this prefix: those whose environment names it."""
        marker = f"WINEPREFIX={self.prefix}".encode()
        found = []
        for entry in pathlib.Path("/proc").iterdir():
            if not entry.name.isdigit() or int(entry.name) == os.getpid():
                continue
            try:
                environment = (entry / "environ").read_bytes().split(b"\0")
            except OSError:
                continue
            if marker in environment:
                found.append(int(entry.name))
        return found

    def close(self):
        try:
            if self.server is not None:
                # This prefix's wineserver ends its own clients, then itself:
                # Windows' services outlived a server that was only sent
                # SIGTERM, for the whole grace below. It is reaped by its id.
                subprocess.run(["wineserver", "-k"], env=self.env, timeout=30,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                end_child(self.server)
                deadline = time.monotonic() + 10
                while self._prefix_processes() and time.monotonic() < deadline:
                    time.sleep(0.1)
                for pid in self._prefix_processes():
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
        finally:
            end_child(self.xvfb)
            shutil.rmtree(self.prefix, ignore_errors=True)
        after = folder_state(user_desktop_folders())
        changed = sorted(path for path in set(self.outside) | set(after)
                         if self.outside.get(path) != after.get(path))
        if changed:
            raise AssertionError("the Windows session wrote outside its prefix:\n" + "\n".join(changed))
