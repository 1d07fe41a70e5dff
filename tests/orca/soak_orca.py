#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Minutes of random keys with Orca listening: Tab and Shift+Tab, arrows,
Home and End, typing, Backspace and Space, in every control, as a blind user
moves through the program, with the sanitizer build under it. The program
must live to the end and close on Alt+F4 with status 0 and nothing from the
sanitizers; Orca must live too. Prints one line of figures.

usage: soak_orca.py [SECONDS]   (PIMAROK_PROGRAM names the program)"""

import random
import sys
import time

import orca_session

KEYS = ["Tab"] * 6 + ["shift+Tab"] * 6 + ["Up", "Down", "Left", "Right"] * 3 + ["Home", "End", "ctrl+End",
        "ctrl+Home", "Prior", "Next", "shift+Down", "shift+Right", "BackSpace", "space", "space", "space"]
LETTERS = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯабвгдежзийклмнопрстуфхцчшщъьюя0123456789 .,!?"


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 300.0
    seed = int(time.time())
    chooser = random.Random(seed)
    desktop = orca_session.ScreenReaderDesktop()
    program = None
    actions = 0
    utterances = 0
    try:
        program = orca_session.Program(desktop, orca_session.program_path())
        began = time.monotonic()
        last_keys = []
        while time.monotonic() - began < seconds:
            if chooser.random() < 0.2:
                text = "".join(chooser.choice(LETTERS) for _ in range(chooser.randint(1, 6)))
                program.xdotool("type", "--delay", "120", text)
                last_keys.append(f"type {text!r}")
            else:
                key = chooser.choice(KEYS)
                program.xdotool("key", "--delay", "120", key)
                last_keys.append(key)
            last_keys = last_keys[-20:]
            actions += 1
            time.sleep(chooser.uniform(0.05, 0.4))
            utterances += len(desktop.spoken())
            if program.process.poll() is not None:
                raise AssertionError(f"the program ended by itself with {program.process.returncode} after "
                                     f"{actions} actions; the last keys: {last_keys}\n{program.close()}")
            if desktop.orca_ended():
                raise AssertionError(f"Orca ended after {actions} actions; the last keys: {last_keys}")
        elapsed = time.monotonic() - began
        program.xdotool("key", "alt+F4")
        try:
            status = program.process.wait(timeout=30)
        except Exception:
            raise AssertionError("the program did not close on Alt+F4")
        printed = program.close()
        program = None
        if status != 0 or "Sanitizer" in printed or "runtime error:" in printed:
            raise AssertionError(f"the program closed with {status}:\n{printed}")
        utterances += len(desktop.spoken())
        print(f"orca soak: {actions} actions in {elapsed:.0f} s (seed {seed}), {utterances} utterances heard, "
              f"closed by Alt+F4 with status 0")
    finally:
        if program is not None:
            program.close()
        desktop.close()


if __name__ == "__main__":
    main()
