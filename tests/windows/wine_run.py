#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""Runs one cross-built Windows program, a test, under Wine in a Windows of
its own (wine_session), with its output and exit status as its own. CTest
calls it for every test of the Windows build (CMAKE_CROSSCOMPILING_EMULATOR).

    wine_run.py [--dlls DIR:DIR...] PROGRAM.exe [ARGUMENT...]

--dlls: Unix folders where Windows looks for the DLLs the program imports
(Qt's, MinGW's runtime), put on the Windows PATH.
"""

import pathlib
import subprocess
import sys

from wine_session import WineSession


def is_qtest(program):
    """Whether the program imports Qt's test library."""
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", program], check=True,
                          capture_output=True, text=True).stdout
    return "DLL Name: Qt6Test.dll" in dump


def main():
    arguments = sys.argv[1:]
    dlls = []
    if arguments[:1] == ["--dlls"]:
        dlls = arguments[1].split(":")
        arguments = arguments[2:]
    session = WineSession()
    try:
        # Wine hands the Unix environment on, QT_QPA_PLATFORM and the like;
        # Z: is the Unix root.
        env = dict(session.env, WINEPATH=";".join("Z:" + folder.replace("/", "\\") for folder in dlls))
        # Wine keeps the QT_ variables from Windows programs, as meant for
        # the Qt of its Linux side, and hands on WINEQT_x as QT_x instead.
        for name, value in session.env.items():
            if name.startswith("QT_"):
                env["WINE" + name] = value
        log = None
        if is_qtest(arguments[0]):
            # QtTest sends its log to the debugger, not to stdout, when the
            # program has no console window, which it has not under Wine: the
            # log goes to a file, printed when the test ends.
            log = pathlib.Path(session.prefix) / "qtest.log"
            arguments[1:1] = ["-o", "Z:" + str(log).replace("/", "\\") + ",txt"]
        finished = subprocess.run(["wine", *arguments], env=env)
        if log is not None and log.exists():
            sys.stdout.write(log.read_text(encoding="utf-8", errors="replace"))
            sys.stdout.flush()
        return finished.returncode
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
