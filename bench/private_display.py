"""A private X server for the benchmarks: Xvfb on a display number of its own
choosing, and an environment that points the programs at it."""

import contextlib
import os
import subprocess
import tempfile


@contextlib.contextmanager
def private_display():
    """Starts Xvfb, yields the environment for programs to run in it, then
    ends that Xvfb by its process id."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        with tempfile.TemporaryDirectory(prefix="pimarok-bench-") as runtime:
            env = dict(os.environ, DISPLAY=f":{number}", XDG_RUNTIME_DIR=runtime)
            env.pop("QT_QPA_PLATFORM", None)
            env.pop("WAYLAND_DISPLAY", None)
            yield env
    finally:
        server.terminate()
        server.wait()
