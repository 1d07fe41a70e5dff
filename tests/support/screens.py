# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The design read back from screenshots: where the cells are, and where a
control's edge leaves the window's background."""

import math

from support.design import BLACK, LAVENDER, to_device


def find_cells(shot, scale):
    """The cells' boxes (left, right, top, bottom; right and bottom exclusive)
    as the picture shows them: runs of other colours than the window's along
    the row's middle line, and along each cell's middle column."""
    y = int(to_device(667, scale))
    runs, start = [], None
    for x in range(shot.width):
        outside = shot.at(x, y) == LAVENDER
        if start is None and not outside:
            start = x
        elif start is not None and outside:
            runs.append((start, x))
            start = None
    cells = []
    for left, right in runs:
        x = (left + right) // 2
        top = y
        while top > 0 and shot.at(x, top - 1) != LAVENDER:
            top -= 1
        bottom = y
        while bottom < shot.height and shot.at(x, bottom) != LAVENDER:
            bottom += 1
        cells.append((left, right, top, bottom))
    return cells


def edge(pixels, start, step):
    """The first pixel from `start` on, going `step`, that is not the window's background."""
    while pixels[start] == LAVENDER:
        start += step
    return start


def border_width(scale):
    return max(1, math.floor(scale + 0.5))


def run_length(pixels, colour):
    count = 0
    for pixel in pixels:
        if pixel != colour:
            break
        count += 1
    return count


def box_faults(shot, box, border, fill=None):
    """What is wrong with a cell's picture: its border must be `border` pixels
    of black on every side and unbroken, the device pixel inside it all fill
    (so no ink touches the border), and the pixel outside it the window's
    background (so neither fill nor ink shows outside)."""
    left, right, top, bottom = box
    fill = fill or shot.at(left + border, bottom - border - 1)
    faults = []
    for y in range(top - 1, bottom + 1):
        for x in range(left - 1, right + 1):
            outside = not (left <= x < right and top <= y < bottom)
            depth = min(x - left, right - 1 - x, y - top, bottom - 1 - y)
            if outside:
                expected = LAVENDER
            elif depth < border:
                expected = BLACK
            elif depth == border:
                expected = fill
            else:
                continue
            if shot.at(x, y) != expected:
                faults.append((x, y, shot.at(x, y), expected))
    return faults
