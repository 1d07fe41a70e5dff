# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""What the Python tests and benchmarks share: the design's places in pixels
(design), starting and ending the servers a test needs and waiting on them
(processes), and the private X server with its screenshots (x11)."""
