#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Checks that the start-up floor draws the program's picture: takes a
screenshot of the first frame of each in one private X server and counts the
pixels that differ. Text laid out a pixel apart and the scroll bars' sliders
account for the differences; anything more means the floor no longer draws
the same picture. Exits non-zero then.

usage: compare_frames.py BUILD_DIR [DIFFERENCE.ppm]"""

import os
import subprocess
import sys
import tempfile

from private_display import private_display

# Pixels may differ in at most this share of the window.
LIMIT = 0.015
# Channels closer than this count as the same (anti-aliasing of the same glyph).
TOLERANCE = 48


def read_ppm(path):
    with open(path, "rb") as image:
        data = image.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    return int(fields[1]), int(fields[2]), data[position + 1:]


def main():
    build = sys.argv[1]
    shots = {}
    scratch = tempfile.TemporaryDirectory()
    with private_display() as env:
        for name, program in (("program", f"{build}/pimarok"), ("floor", f"{build}/bench/painted_floor")):
            shots[name] = os.path.join(scratch.name, name + ".ppm")
            subprocess.run([f"{build}/bench/startup_watcher", "--shot", shots[name], "24", "44", "0", "255", "0",
                            program],
                           env=env, check=True, timeout=60)

    width, height, program = read_ppm(shots["program"])
    floor_size = read_ppm(shots["floor"])
    floor = floor_size[2]
    if floor_size[:2] != (width, height):
        print(f"the floor's window is {floor_size[0]}x{floor_size[1]}, the program's {width}x{height}")
        return 1
    differing = 0
    left, top, right, bottom = width, height, -1, -1
    difference = bytearray(len(program))
    for offset in range(0, len(program), 3):
        if max(abs(program[offset + c] - floor[offset + c]) for c in range(3)) > TOLERANCE:
            differing += 1
            pixel = offset // 3
            x, y = pixel % width, pixel // width
            left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
            difference[offset:offset + 3] = b"\xff\x00\x00"
        else:
            grey = (program[offset] + program[offset + 1] + program[offset + 2]) // 12 + 192
            difference[offset:offset + 3] = bytes((grey, grey, grey))
    if len(sys.argv) > 2:
        with open(sys.argv[2], "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (width, height) + difference)
    share = differing / (width * height)
    verdict = "the same picture" if share <= LIMIT else "NOT the same picture"
    where = f", within x {left}–{right}, y {top}–{bottom}" if differing else ""
    print(f"floor against program: {differing} of {width * height} pixels differ ({share:.2%}{where}): {verdict}")
    scratch.cleanup()
    return 0 if share <= LIMIT else 1


sys.exit(main())
