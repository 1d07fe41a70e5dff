#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A screen reader's first look at a program, in a process of its own
started once the accessibility bus is there (the client library keeps the
first bus it finds for the life of its process): through the registry, the
application of the process id given, its window, and the statement's text
where it has one. Prints them as JSON, or ends with status 1 when they are
not found in time. And a program started as a user starts it, without
asking Qt for accessibility."""

import json
import pathlib
import subprocess
import sys
import tempfile
import time

STATEMENT = "Условие на задачата"
# The statement's first words, as the window shows them.
STATEMENT_BEGINS = "В едно семейство използвали въртележка"


def start_unasked(env, executable, title, timeout=60):
    """The program at `executable` in the session of `env`, with its error
    stream in a temporary file, once its window titled `title` (a pattern) is
    shown: (process, errors)."""
    errors = tempfile.TemporaryFile()
    process = subprocess.Popen([executable], env=env, stdout=subprocess.DEVNULL, stderr=errors)
    try:
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title], env=env,
                       capture_output=True, timeout=timeout, check=True)
    except BaseException:
        process.kill()
        process.wait()
        errors.close()
        raise
    return process, errors


def read_as_screen_reader(env, pid, timeout=60.0, statement=True):
    """What a client started now, in the session of `env`, finds of the
    program `pid`: a dictionary of the window's name and role and the
    statement's text, or None when it finds no window (or, if `statement`,
    no statement) in `timeout` seconds."""
    command = [sys.executable, str(pathlib.Path(__file__).resolve()), str(pid), str(timeout)]
    if not statement:
        command.append("--any-window")
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout + 30)
    return json.loads(done.stdout) if done.returncode == 0 else None


def find(Atspi, pid, statement):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_process_id() != pid or app.get_child_count() < 1:
            continue
        window = app.get_child_at_index(0)
        found = {"window": window.get_name(), "role": window.get_role_name(), "statement": None}
        for j in range(window.get_child_count()):
            child = window.get_child_at_index(j)
            if child.get_role() == Atspi.Role.TEXT and child.get_name() == STATEMENT:
                found["statement"] = Atspi.Text.get_text(child, 0, -1)
        if found["statement"] is not None or not statement:
            return found
    return None


def main():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    pid = int(sys.argv[1])
    deadline = time.monotonic() + float(sys.argv[2])
    statement = "--any-window" not in sys.argv[3:]
    Atspi.init()
    Atspi.set_timeout(5000, 5000)
    while True:
        try:
            found = find(Atspi, pid, statement)
        except Exception:  # the program's objects may still be coming
            found = None
        if found:
            print(json.dumps(found, ensure_ascii=False))
            return 0
        if time.monotonic() > deadline:
            return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
