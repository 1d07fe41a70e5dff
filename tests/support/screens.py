# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The design read back from screenshots: where the cells are, where a
control's edge leaves the window's background, colours and their contrast,
the list's selection and the lines of text a control shows."""

import collections
import math

from support.design import BLACK, LAVENDER, to_device


def luminance(colour):
    """WCAG's relative luminance of an sRGB colour."""
    def linear(value):
        value /= 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = map(linear, colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(a, b):
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def pixel_box(twips, inset=0):
    """A designed rectangle in the pixels of scale 1, less `inset` on every side."""
    left, top, width, height = (int(to_device(value, 1) + 0.5) for value in twips)
    return left + inset, top + inset, width - 2 * inset, height - 2 * inset


def text_and_background(shot, box, stem=8):
    """The background of the box (its commonest colour) and its ink: of the
    colours that cover a glyph's stem (`stem` pixels or more), the one that
    contrasts most with the background; smoothing's odd pixels do not count."""
    left, top, width, height = box
    counts = collections.Counter(shot.at(x, y) for y in range(top, top + height) for x in range(left, left + width))
    background = counts.most_common(1)[0][0]
    inks = [colour for colour, count in counts.items() if count >= stem and colour != background]
    if not inks:
        return background, None
    return background, max(inks, key=lambda colour: contrast(colour, background))


def list_selection(shot, box):
    """The list's background and the rows of its selection (top, bottom
    exclusive) inside `box` (left, top, width, height, inside the list's
    frame): down a column right of the entries' digits and inside every
    style's selection, the rows that differ from the list's last row."""
    left, top, _, height = box
    column_x = left + 14
    base = shot.at(column_x, top + height - 2)
    rows = [y for y in range(top, top + height) if shot.at(column_x, y) != base]
    if not rows:
        return base, None, None
    return base, rows[0], rows[-1] + 1


def whole_lines(shot, box, ink=2.0):
    """The lines of text that `box` (left, top, width, height) shows whole:
    runs of rows in which a pixel stands out by `ink` from the row's
    commonest colour, less a run cut off by the box's top or bottom edge."""
    left, top, width, height = box
    inked = []
    for y in range(top, top + height):
        row = [shot.at(x, y) for x in range(left, left + width)]
        background = collections.Counter(row).most_common(1)[0][0]
        inked.append(any(contrast(colour, background) >= ink for colour in row))
    runs, start = [], None
    for i, has_ink in enumerate(inked + [False]):
        if has_ink and start is None:
            start = i
        elif not has_ink and start is not None:
            runs.append((start, i))
            start = None
    return [(top + a, top + b) for a, b in runs if a > 0 and b < height]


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
