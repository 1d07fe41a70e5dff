#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Draws the program's hamburger icon and writes it as SVG, as a 32 x 32
indexed-colour PNG with a transparent background, as a Windows ICO, and as a
C++ header of ARGB32 pixels that the window shows without decoding a file.

The picture is a list of layers, each a rounded rectangle in a 32 x 32 grid;
the PNG is those layers filled pixel by pixel, so both files show the same
burger. The ICO holds the images Windows picks from for its captions, lists
and large icons: 16, 24, 32, 48 and 256 pixels. The 32 is the pixel-exact
drawing; the others are the same shapes drawn smooth at their size, the 256
stored as PNG as Windows expects, the rest as bitmaps. Run it from anywhere:
it writes next to itself. The installer's picture (wizard_bitmap) is drawn
by the packaging script from the same shapes.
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


ICO_SIZES = (16, 24, 32, 48, 256)


def shapes():
    """Every filled shape in drawing order: colour, left, top, right, bottom,
    radius, in the 32 x 32 grid."""
    found = [(colour, *box) for _, colour, *box in LAYERS]
    found += [(SESAME, x, y, x + 2, y + 1, 0) for x, y in SEEDS]
    return found


def in_shape(px, py, left, top, right, bottom, radius):
    """True when the point (grid units) lies in the rectangle with corners
    rounded as SVG rounds them: a radius is at most half the side."""
    if not (left <= px <= right and top <= py <= bottom):
        return False
    rx, ry = min(radius, (right - left) / 2), min(radius, (bottom - top) / 2)
    if not (rx and ry):
        return True
    cx = min(max(px, left + rx), right - rx)
    cy = min(max(py, top + ry), bottom - ry)
    return ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1


SAMPLES = 6


def smooth_pixels(size):
    """The shapes as the SVG draws them, at `size` pixels, as rows of
    (r, g, b, a): each pixel is the share of SAMPLES x SAMPLES points inside
    each shape, laid over the shapes below it."""
    scale = size / SIZE
    colour = [[(0.0, 0.0, 0.0)] * size for _ in range(size)]
    alpha = [[0.0] * size for _ in range(size)]
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    for fill, left, top, right, bottom, radius in shapes():
        for y in range(int(top * scale), min(size, int(bottom * scale) + 1)):
            for x in range(int(left * scale), min(size, int(right * scale) + 1)):
                inside = sum(in_shape((x + dx) / scale, (y + dy) / scale, left, top, right, bottom, radius)
                             for dy in offsets for dx in offsets)
                cover = inside / SAMPLES ** 2
                if cover:
                    # Premultiplied "over".
                    colour[y][x] = tuple(c * cover + old * (1 - cover) for c, old in zip(fill, colour[y][x]))
                    alpha[y][x] = cover + alpha[y][x] * (1 - cover)
    return [[tuple(round(c / a) for c in rgb) + (round(a * 255),) if a else (0, 0, 0, 0)
             for rgb, a in zip(colour_row, alpha_row)] for colour_row, alpha_row in zip(colour, alpha)]


def exact_pixels():
    """The 32 x 32 drawing as rows of (r, g, b, a)."""
    return [[(*c, 255) if c else (0, 0, 0, 0) for c in row] for row in pixels()]


def rgba_png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def dib(rows):
    """An icon bitmap: a 32-bit BGRA image, bottom row first, with the
    one-bit mask that older Windows code paths read beside the alpha."""
    size = len(rows)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (stride * 8 - 1 - x)
        mask += bits.to_bytes(stride, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def icon_images():
    """(size, image data) for each size the ICO holds."""
    images = []
    for size in ICO_SIZES:
        rows = exact_pixels() if size == SIZE else smooth_pixels(size)
        images.append((size, rgba_png(rows) if size == 256 else dib(rows)))
    return images


def ico():
    images = icon_images()
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        # A size of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    return header + entries + data


def wizard_bitmap(width=164, height=314, icon=128, background=(255, 246, 224)):
    """The installer's side picture: the burger on a pale bun colour, as a
    24-bit BMP (what the installer's pages load)."""
    rows = [[background] * width for _ in range(height)]
    left, top = (width - icon) // 2, (height - icon) // 3
    for y, row in enumerate(smooth_pixels(icon)):
        for x, (r, g, b, a) in enumerate(row):
            alpha = a / 255
            rows[top + y][left + x] = tuple(round(c * alpha + bg * (1 - alpha))
                                            for c, bg in zip((r, g, b), background))
    stride = (width * 3 + 3) // 4 * 4
    data = b"".join(bytes(v for r, g, b in row for v in (b, g, r)).ljust(stride, b"\0") for row in reversed(rows))
    return (b"BM" + struct.pack("<IHHI", 14 + 40 + len(data), 0, 0, 14 + 40)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0) + data)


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
    (here / "pimarok.ico").write_bytes(ico())
    (here / "pimarok.svg").write_text(svg(), encoding="utf-8")
    (here / "pimarok_icon_pixels.h").write_text(pixel_header(pixels()), encoding="utf-8")


if __name__ == "__main__":
    main()
