# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The design read back from screenshots: where the cells are, and where a
control's edge leaves the window's background."""

from support.design import LAVENDER, to_device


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
