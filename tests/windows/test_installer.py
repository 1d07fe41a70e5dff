#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The Windows installer under Wine, run silently as an administrator's
deployment tool would: the program folder in Program Files, the Start-menu
entry, the entry in Windows' list of installed apps, the version resource of
the installed program, and an uninstaller that takes all of it away again.
Then run as a person runs it, page by page: the words on every page of the
installer and the uninstaller, the picture on the last page, and the
program that page starts, with the user's rights rather than the
installer's. Also the portable zip (the same folder) and what the program
file carries for Windows: its icon in every size Windows shows, and its
manifest."""

import os
import pathlib
import struct
import subprocess
import time
import unittest
import zipfile

from pe_resources import RT_MANIFEST, icon_images, resources
from support.design import CAPTION_END
from support.x11 import Screenshot, send_close_request
from support.xtest_driver import XTestDriver
from wine_session import WineSession

BUILD = pathlib.Path(os.environ.get("PIMAROK_WINDOWS_BUILD", "build-windows"))
PROBE = pathlib.Path(os.environ.get("PIMAROK_WINDOW_TEXTS", BUILD / "tests" / "windows" / "window_texts.exe"))
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pimarok"


def the_one(pattern):
    found = sorted(BUILD.glob(pattern))
    if len(found) != 1:
        raise AssertionError(f"expected one {pattern} in {BUILD}, found {found}")
    return found[0]


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = WineSession()
        cls.drive_c = pathlib.Path(cls.session.prefix) / "drive_c"
        cls.installed = cls.drive_c / "Program Files" / "Pimarok"
        cls.shortcut = cls.drive_c / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Пимарок.lnk"

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def wait_for(self, condition, what, timeout=60):
        # The uninstaller copies itself away and runs from there, so its
        # first process ends before the work is done.
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.2)

    def uninstall_entry(self):
        """The installed apps' entry as .reg text, or None. Exported to a file:
        reg query prints in the console's code page, which has no Cyrillic."""
        exported = pathlib.Path(self.session.prefix) / "entry.reg"
        exported.unlink(missing_ok=True)
        result = subprocess.run(["wine", "reg", "export", UNINSTALL_KEY, str(exported), "/y"],
                                env=self.session.env, capture_output=True, timeout=60)
        if result.returncode != 0 or not exported.exists():
            return None
        return exported.read_text(encoding="utf-16")

    def test_install_and_uninstall(self):
        folder = sorted(path.relative_to(BUILD / "Pimarok") for path in (BUILD / "Pimarok").rglob("*")
                        if path.is_file())
        self.session.wine(str(the_one("pimarok-*-setup.exe").resolve()), "/S")
        self.wait_for(lambda: (self.installed / "uninstall.exe").exists(), "the installation")
        installed = sorted(path.relative_to(self.installed) for path in self.installed.rglob("*")
                           if path.is_file())
        self.assertEqual(installed, sorted(folder + [pathlib.Path("uninstall.exe")]))
        self.assertTrue(self.shortcut.exists(), "the Start-menu entry")
        entry = self.uninstall_entry() or ""
        self.assertIn('"DisplayName"="Пимарок"', entry)
        self.assertIn('"DisplayVersion"="', entry)
        self.assertIn("uninstall.exe", entry)
        program = (self.installed / "pimarok.exe").read_bytes()
        for text in ("VS_VERSION_INFO", "ProductName", "Пимарок", "FileVersion"):
            self.assertIn(text.encode("utf-16-le"), program, "the version resource")

        self.session.wine(str(self.installed / "uninstall.exe"), "/S")
        self.wait_for(lambda: not self.installed.exists(), "the uninstallation")
        self.assertFalse(self.shortcut.exists())
        self.assertIsNone(self.uninstall_entry())

    def test_portable_zip_is_the_program_folder(self):
        folder = sorted(str(pathlib.Path("Pimarok") / path.relative_to(BUILD / "Pimarok"))
                        for path in (BUILD / "Pimarok").rglob("*") if path.is_file())
        with zipfile.ZipFile(the_one("pimarok-*-windows-x64.zip")) as packed:
            self.assertEqual(sorted(packed.namelist()), folder)


# Each page: what the user reads on it, and the button that goes on.
INSTALLER_PAGES = [
    ("the licence", [
        "Лицензионно споразумение",
        "Моля, запознайте се с лицензионното споразумение, преди да продължите.",
        "Натиснете „Page Down“, за да видите останалата част от споразумението.",
        "Ако приемате условията на споразумението, натиснете „Приемам“, за да продължите. "
        "Без тях Пимарок не може да бъде инсталиран.",
        "&Приемам", "Отказ",
    ], "&Приемам"),
    ("the folder", [
        "Избор на папка",
        "Изберете папката, в която да бъде инсталиран Пимарок.",
        "Пимарок ще бъде инсталиран в тази папка. За да изберете друга, натиснете „Преглед“. "
        "Натиснете „Инсталирай“, за да започне инсталирането.",
        "Папка", "П&реглед…", "< &Назад", "&Инсталирай", "Отказ",
    ], "&Инсталирай"),
    ("the last page", [
        "Пимарок е инсталиран",
        "Пимарок е инсталиран на вашия компютър и е в менюто „Старт“.\n\n"
        "Натиснете „Край“, за да затворите съветника.",
        "Стартирай Пимарок", "&Край",
    ], "&Край"),
]
UNINSTALLER_PAGES = [
    ("the confirmation", [
        "Изтриване на Пимарок",
        "Изтриване на Пимарок от вашия компютър.",
        "Пимарок ще бъде изтрит от тази папка. Натиснете „Изтрий“, за да започне изтриването.",
        "Изтриване от:", "&Изтрий", "Отказ",
    ], "&Изтрий"),
    ("the end", [
        "Изтриването завърши",
        "Пимарок е изтрит от вашия компютър.",
        "&Затвори",
    ], "&Затвори"),
]
ABORT_QUESTION = "Наистина ли искате да прекратите инсталирането на Пимарок?"
# NSIS's own Bulgarian, which these pages must not show.
STOCK_SLIPS = ["Nullsoft", "Моля запознайте се Лицензионното", "ще бъде изтрита", "прекратено.", '"']

# The last page's picture: the icon on a pale bun colour.
PICTURE_BACKGROUND = (255, 246, 224)
TOP_BUN = (214, 138, 48)


class Control:
    """One visible window or control, as window_texts describes it."""

    def __init__(self, line):
        kind, box, self.state, text = line.split("\t", 3)
        self.kind = kind
        self.box = tuple(int(v) for v in box.split(","))
        self.text = text.replace("\\n", "\n").replace("\\t", "\t")

    def centre(self):
        left, top, right, bottom = self.box
        return (left + right) // 2, (top + bottom) // 2


class Person:
    """Someone at the Wine session's screen: reads what its windows say and
    clicks their buttons."""

    def __init__(self, session):
        self.session = session
        self.driver = XTestDriver(session.display)

    def close(self):
        self.driver.close()

    def controls(self):
        printed = self.session.wine(str(PROBE), "windows")
        return [Control(line) for line in printed.splitlines() if line.count("\t") >= 3]

    def wait_for(self, text, timeout=90):
        """The controls on the screen once one of them reads `text`."""
        deadline = time.monotonic() + timeout
        while True:
            shown = self.controls()
            if any(control.text == text for control in shown):
                return shown
            if time.monotonic() > deadline:
                raise AssertionError(f"no window shows {text!r}; shown: {[c.text for c in shown if c.text]}")
            time.sleep(0.3)

    def wait_until_gone(self, text, timeout=90):
        deadline = time.monotonic() + timeout
        while any(control.text == text for control in self.controls()):
            if time.monotonic() > deadline:
                raise AssertionError(f"{text!r} stays on the screen")
            time.sleep(0.3)

    def press(self, shown, label):
        button = next(control for control in shown if control.kind == "Button" and control.text == label)
        self.driver.click(*button.centre())
        self.driver.flush()

    def processes(self):
        """Every Windows process: {"id", "parent", "name", "rights", "shell"};
        rights are "elevated" (an administrator's) or "not elevated"."""
        printed = self.session.wine(str(PROBE), "processes")
        found = []
        for line in printed.splitlines():
            fields = line.split("\t")
            if len(fields) == 5:
                found.append({"id": int(fields[0]), "parent": int(fields[1]), "name": fields[2].lower(),
                              "rights": fields[3], "shell": fields[4] == "shell"})
        return found

    def running(self, name):
        return [process for process in self.processes() if process["name"] == name]

    def screen(self):
        xwd = subprocess.run(["xwd", "-silent", "-root"], env=self.session.env, check=True,
                             capture_output=True, timeout=30).stdout
        ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, check=True,
                             capture_output=True, timeout=30).stdout
        return Screenshot.from_ppm(ppm)


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def near(colour, wanted, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


class InstallerAsAPersonRunsIt(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = WineSession()
        cls.person = None
        try:
            cls.person = Person(cls.session)
        except BaseException:
            cls.session.close()
            raise
        cls.installed = pathlib.Path(cls.session.prefix) / "drive_c" / "Program Files" / "Pimarok"

    @classmethod
    def tearDownClass(cls):
        if cls.person is not None:
            cls.person.close()
        cls.session.close()

    def go_through(self, pages, caption):
        """Reads each page, checks its words, goes on; gives the last page's
        controls."""
        for number, (name, words, button) in enumerate(pages, 1):
            with self.subTest(page=name):
                shown = self.person.wait_for(words[0])
                texts = [control.text for control in shown]
                self.assertIn(caption, [text.strip() for text in texts], "the window's title")
                for text in words:
                    self.assertIn(text, texts)
                for slip in STOCK_SLIPS:
                    self.assertEqual([text for text in texts if slip in text], [], slip)
            if number < len(pages):
                self.person.press(shown, button)
        return shown

    def test_install_start_and_uninstall(self):
        installer = self.session.start(str(the_one("pimarok-*-setup.exe").resolve()),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            shown = self.person.wait_for(INSTALLER_PAGES[0][1][0])
            setup = self.person.running(the_one("pimarok-*-setup.exe").name.lower())
            # "Отказ" asks first; "No" (Windows' own word, the right-hand
            # button) goes on with the installation.
            self.person.press(shown, "Отказ")
            asked = self.person.wait_for(ABORT_QUESTION)
            question = next(control for control in asked if control.text == ABORT_QUESTION)
            box = min((control for control in asked if control.kind == "#32770" and inside(question.box, control.box)),
                      key=lambda control: control.box[2] - control.box[0])
            answers = [control for control in asked if control.kind == "Button" and inside(control.box, box.box)]
            self.assertEqual(len(answers), 2, "yes or no")
            self.person.press(asked, max(answers, key=lambda control: control.box[0]).text)
            self.person.wait_until_gone(ABORT_QUESTION)
            last = self.go_through(INSTALLER_PAGES, "Инсталиране на Пимарок")

            run = next(control for control in last if control.text == "Стартирай Пимарок")
            self.assertEqual(run.state, "checked", "the program is started unless the user says no")
            pictures = [control for control in last if control.state == "picture"]
            self.assertTrue(pictures, "the last page has a picture")
            left, top, right, bottom = max(pictures, key=lambda c: (c.box[2] - c.box[0]) * (c.box[3] - c.box[1])).box
            picture = self.person.screen().region(left, top, right - left, bottom - top)
            colours = [pixel for row in picture for pixel in row]
            self.assertGreater(sum(near(c, PICTURE_BACKGROUND) for c in colours), len(colours) // 2,
                               "the picture's ground is the bun colour, not NSIS's own picture")
            self.assertGreater(sum(near(c, TOP_BUN) for c in colours), 1000, "the burger is on it")
            self.person.press(last, "&Край")
            installer.wait(timeout=60)
        finally:
            if installer.poll() is None:
                installer.kill()

        # The program the last page started: its window, and no more rights
        # than a program the user starts himself (the probe that reads the
        # processes, started by this test), whatever the installer's. Wine
        # gives every process an administrator's rights, so there all three
        # are "elevated"; on Windows only the installer is.
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", CAPTION_END],
                               env=self.session.env, capture_output=True, text=True, timeout=90)
        windows = found.stdout.split()
        self.assertTrue(windows, "the program's window appeared")
        processes = self.person.processes()
        program = [process["rights"] for process in processes if process["name"] == "pimarok.exe"]
        users = [process["rights"] for process in processes if process["name"] == PROBE.name.lower()]
        self.assertEqual(len(program), 1, processes)
        self.assertEqual(program, users, "the program has the rights of the user, not the installer's")
        print(f"rights: installer {[process['rights'] for process in setup]}, program {program[0]}, "
              f"a program the user starts {users[0]}")
        send_close_request(self.session.display, int(windows[0]))
        deadline = time.monotonic() + 30
        while self.person.running("pimarok.exe") and time.monotonic() < deadline:
            time.sleep(0.3)

        uninstaller = self.session.start(str(self.installed / "uninstall.exe"),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            last = self.go_through(UNINSTALLER_PAGES, "Изтриване на Пимарок")
            self.person.press(last, "&Затвори")
            uninstaller.wait(timeout=60)
        finally:
            if uninstaller.poll() is None:
                uninstaller.kill()
        self.assertFalse(self.installed.exists())


def image_size(data):
    """Width and height of an icon image: a PNG's header, or a bitmap's
    (whose height counts the mask too)."""
    if data.startswith(b"\x89PNG"):
        return struct.unpack_from(">II", data, 16)
    width, height = struct.unpack_from("<ii", data, 4)
    return width, height // 2


class ProgramFile(unittest.TestCase):
    program = BUILD / "Pimarok" / "pimarok.exe"

    def test_icon_in_every_size_windows_shows(self):
        images = icon_images(self.program)
        self.assertEqual(sorted((width, height) for width, height, _ in images),
                         [(16, 16), (24, 24), (32, 32), (48, 48), (256, 256)])
        for width, height, data in images:
            with self.subTest(size=width):
                self.assertEqual(image_size(data), (width, height))
                # The large one is PNG, as Windows stores it; the rest bitmaps.
                self.assertEqual(data.startswith(b"\x89PNG"), width == 256)

    def test_manifest_for_windows_10_and_11_and_per_monitor_dpi(self):
        manifest = resources(self.program)[(RT_MANIFEST, 1)].decode("utf-8")
        for wanted in ('<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>',
                       ">PerMonitorV2</dpiAwareness>", ">true/pm</dpiAware>",
                       '<requestedExecutionLevel level="asInvoker"'):
            self.assertIn(wanted, manifest)


if __name__ == "__main__":
    unittest.main(verbosity=2)
