#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT
"""The Windows program under Wine at Windows' display scalings of 100, 125,
150 and 200 % (the prefix's LogPixels), from pictures of the window: its
client area the designed size times the scale, and the row of cells on their
designed places with even gaps and even, unbroken borders, as on Linux
(tests/acceptance/test_scaling.py, whose measures these are, from
tests/support/screens.py). Each scale in a
Windows of its own, all at once."""

import concurrent.futures
import unittest

from wine_program import SHOTS, WineProgram
from support.design import CELL_TWIPS, GREEN, to_device as device
from support.screens import find_cells
from support.screens import border_width, box_faults

DPIS = (96, 120, 144, 192)


def picture_at(dpi):
    app = WineProgram(dpi=dpi)
    try:
        shot = app.screenshot()
        shot.save(SHOTS / f"windows-scaling-{dpi}dpi.png")
        return app.scale, app.geometry(), app.client, shot
    finally:
        app.close()


class WineScaling(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with concurrent.futures.ThreadPoolExecutor(len(DPIS)) as pool:
            cls.pictures = dict(zip(DPIS, pool.map(picture_at, DPIS)))

    def test_client_area(self):
        for dpi, (scale, geometry, client, _) in self.pictures.items():
            with self.subTest(dpi=dpi):
                self.assertEqual(client, (0, 0))
                self.assertEqual(geometry, (round(524 * scale), round(345 * scale)))

    def test_cells_on_their_places_with_even_gaps_and_borders(self):
        for dpi, (scale, _, _, shot) in self.pictures.items():
            with self.subTest(dpi=dpi):
                cells = find_cells(shot, scale)
                self.assertEqual(len(cells), 25, cells)
                for i, (box, (left, top, width, height)) in enumerate(zip(cells, CELL_TWIPS)):
                    designed = (device(left, scale), device(left + width, scale), device(top, scale),
                                device(top + height, scale))
                    for found, wanted in zip(box, designed):
                        self.assertLessEqual(abs(found - wanted), 1, f"cell {i}: {box} against {designed}")
                    self.assertEqual(box_faults(shot, box, border_width(scale), GREEN), [], f"cell {i}")
                gaps = [cells[i + 1][0] - cells[i][1] for i in range(24)]
                self.assertLessEqual(max(gaps) - min(gaps), 1, gaps)


if __name__ == "__main__":
    unittest.main(verbosity=2)
