# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The window's design as the tests see it: twips brought to pixels by the
program's own rule, and the places and colours that the tests look at."""

import math

TWIPS_PER_PIXEL = 15

CAPTION_END = "ЗИВ - буква в определена позиция"
CAPTION = "www.example.org  " + CAPTION_END
CLIENT_SIZE = (524, 345)

GREEN = (0, 255, 0)
LAVENDER = (192, 192, 255)
HEADING = (255, 192, 128)
BLACK = (0, 0, 0)

# Designed places in twips: left, top, width, height.
CELL_TWIPS = [(240 + 295 * i, 480, 255, 375) for i in range(25)]
HEADINGS = {"title": (1320, 0, 4575, 375), "list heading": (960, 1080, 855, 375),
            "entry heading": (2040, 1080, 4575, 375)}
BUTTONS = {"Въведи": ((2040, 2040, 1575, 375), (128, 255, 128)), "Чисти": ((5040, 2040, 1575, 375), (255, 0, 0))}


def to_pixels(twips):
    """A designed position in logical pixels: the nearest pixel, a half going up."""
    return math.floor(twips / TWIPS_PER_PIXEL + 0.5)


def to_device(twips, scale):
    """A designed position in device pixels at `scale`, unrounded."""
    return twips * scale / TWIPS_PER_PIXEL


CELL_TOP = to_pixels(480)
CELL_HEIGHT = to_pixels(375)


def cell_left(i):
    """Left edge of cell i in logical pixels."""
    return to_pixels(CELL_TWIPS[i][0])


def cell_centre(i):
    return cell_left(i) + 8, CELL_TOP + 12


# Logical pixel points inside the designed controls.
ENTER_BUTTON = (188, 148)
CLEAR_BUTTON = (388, 148)
ENTRY_BOX = (288, 109)
# Where the entry box shows its text, inside the frame that its focus
# lights: left, top, width, height.
ENTRY_BOX_AREA = (141, 101, 295, 17)


def is_message_colour(colour):
    return colour != GREEN and all(50 <= component <= 150 for component in colour)
