# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A private X server for the benchmarks: the tests' own Xvfb (the tests'
support package is on PYTHONPATH), and an environment that points the
programs at it."""

import contextlib
import os
import tempfile

from support.processes import end_child
from support.x11 import start_xvfb


@contextlib.contextmanager
def private_display():
    """Starts Xvfb, yields the environment for programs to run in it, then
    ends that Xvfb by its process id."""
    server, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory(prefix="pimarok-bench-") as runtime:
            env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
            env.pop("QT_QPA_PLATFORM", None)
            env.pop("WAYLAND_DISPLAY", None)
            yield env
    finally:
        end_child(server)
