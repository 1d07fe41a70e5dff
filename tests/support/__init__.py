# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""What the Python tests and benchmarks share: the design's places in pixels
(design), starting and ending the servers a test needs and waiting on them
(processes), the private X server with its screenshots (x11), the design read
back from screenshots (screens), the real program driven as a person would
(program) or through XTEST (xtest_driver), a desktop session with the
accessibility bus (accessibility_bus), a screen reader's side of it
(screen_reader), and the set-ups test classes share (cases)."""
