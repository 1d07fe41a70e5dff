#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The Windows installer under Wine, run silently as an administrator's
deployment tool would: the program folder in Program Files, the Start-menu
entry, the entry in Windows' list of installed apps, the version resource of
the installed program, and an uninstaller that takes all of it away again.
Also the portable zip: the same folder."""

import os
import pathlib
import subprocess
import time
import unittest
import zipfile

from wine_session import WineSession

BUILD = pathlib.Path(os.environ.get("PIMAROK_WINDOWS_BUILD", "build-windows"))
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
