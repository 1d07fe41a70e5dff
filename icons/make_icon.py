#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Draws the program's hamburger icon and writes it as SVG, as a 32 x 32
indexed-colour PNG with a transparent background, as a Windows ICO, and as a
C++ header of ARGB32 pixels that the window shows without decoding a file.

The picture is a list of layers, each a rounded rectangle in a 32 x 32 grid;
the PNG is those layers filled pixel by pixel, so both files show the same
burger. Run it from anywhere: it writes next to itself.
"""

import pathlib
import struct
import zlib

SIZE = 32

# name, colour (r, g, b), left, top, right, bottom (exclusive), corner radius
LAYERS = [
    ("top bun", (214, 138, 48), 3, 5, 29, 15, 7),
    ("lettuce", (82, 170, 44), 2, 14, 30, 17, 1),
    ("cheese", (250, 204, 40), 3, 16, 29, 18, 0),
    ("patty", (110, 58, 28), 3, 18, 29, 23, 2),
    ("bottom bun", (200, 126, 42), 3, 23, 29, 27, 2),
]
SESAME = (252, 238, 196)
SEEDS = [(9, 8), (15, 7), (21, 8), (12, 11), (18, 11), (24, 11)]


def inside(x, y, left, top, right, bottom, radius):
    """True when the centre of pixel (x, y) lies in the rounded rectangle."""
    px, py = x + 0.5, y + 0.5
    if not (left <= px < right and top <= py < bottom):
        return False
    cx = min(max(px, left + radius), right - radius)
    cy = min(max(py, top + radius), bottom - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2


def pixels():
    grid = [[None] * SIZE for _ in range(SIZE)]
    for _, colour, *box in LAYERS:
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(x, y, *box):
                    grid[y][x] = colour
    for x, y in SEEDS:
        grid[y][x] = SESAME
        grid[y][x + 1] = SESAME
    return grid


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(grid):
    palette = [(0, 0, 0)] + sorted({c for row in grid for c in row if c})
    index = {c: i for i, c in enumerate(palette)}
    raw = b"".join(b"\0" + bytes(index[c] if c else 0 for c in row) for row in grid)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", b"".join(bytes(c) for c in palette))
            + chunk(b"tRNS", b"\0")
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(png_data):
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(png_data), 6 + 16)
    return header + entry + png_data


def svg():
    shapes = []
    for name, (r, g, b), left, top, right, bottom, radius in LAYERS:
        shapes.append(f'  <rect id="{name.replace(" ", "-")}" x="{left}" y="{top}" width="{right - left}" '
                      f'height="{bottom - top}" rx="{radius}" fill="#{r:02x}{g:02x}{b:02x}"/>')
    r, g, b = SESAME
    for x, y in SEEDS:
        shapes.append(f'  <rect x="{x}" y="{y}" width="2" height="1" fill="#{r:02x}{g:02x}{b:02x}"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            '  <title>Пимарок</title>\n' + "\n".join(shapes) + "\n</svg>\n")


def pixel_header(grid):
    words = [0xFF000000 | (r << 16) | (g << 8) | b if c else 0 for row in grid for c in row
             for r, g, b in [c or (0, 0, 0)]]
    rows = [", ".join(f"0x{word:08x}" for word in words[start:start + 8]) for start in range(0, len(words), 8)]
    return ("#pragma once\n\n"
            "// Written by icons/make_icon.py: the 32 x 32 icon as ARGB32 pixels, row by row.\n\n"
            "#include <cstdint>\n\n"
            "namespace PimarokIcon {\n\n"
            f"inline constexpr int Size = {SIZE};\n"
            "// clang-format off\n"
            "inline constexpr std::uint32_t Pixels[Size * Size] = {\n"
            + "".join(f"    {row},\n" for row in rows)
            + "};\n// clang-format on\n\n} // namespace PimarokIcon\n")


def main():
    here = pathlib.Path(__file__).resolve().parent
    data = png(pixels())
    (here / "pimarok.png").write_bytes(data)
    (here / "pimarok.ico").write_bytes(ico(data))
    (here / "pimarok.svg").write_text(svg(), encoding="utf-8")
    (here / "pimarok_icon_pixels.h").write_text(pixel_header(pixels()), encoding="utf-8")


if __name__ == "__main__":
    main()
