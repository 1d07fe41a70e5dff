# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Starting the servers a test needs, ending exactly what was started (by
process id, also when the test fails), and waiting for a state to be reached."""

import os
import shutil
import signal
import subprocess
import tempfile
import time


def run(*command, env=None, check=True, input_text=None):
    return subprocess.run(command, env=env, check=check, capture_output=True, text=True,
                          input=input_text, timeout=30)


def end_child(process, grace=10):
    """Ends a child started here, by its process id: SIGTERM, then SIGKILL
    after `grace` seconds; and reaps it."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def end_process(pid, grace=1.0):
    """Ends one process by its id that is not our child (a daemon that D-Bus
    started for us): SIGTERM, then SIGKILL after `grace` seconds."""
    if pid is None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            if not _alive(pid):
                return
            time.sleep(0.02)


def _alive(pid):
    try:
        os.waitpid(pid, os.WNOHANG)
    except ChildProcessError:
        pass
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return False


def wait_until(condition, timeout=30.0, what="the expected state", pause=0.05):
    """Polls `condition` until it gives a true value, and gives that value; a
    tool that fails meanwhile counts as not yet. Fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = condition()
            if result:
                return result
        except subprocess.CalledProcessError:
            pass
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} was not reached in time")
        time.sleep(pause)


# A session bus that starts no service on demand: a call to a name no one
# owns fails at once, so a test's program finds nothing it did not start.
_BUS_WITHOUT_SERVICES = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>{listen}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">{users}
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SessionBus:
    """A D-Bus session bus of its own, ended by its process id; services it
    starts on demand end with it. With `services=False` it starts none. With
    `everyone=True` every user may join it (a daemon that refuses to run as
    root, beside the test's own clients), and it starts no service either."""

    def __init__(self, env, services=True, everyone=False):
        config = ["--session"]
        self.directory = None
        if not services or everyone:
            listen = f"unix:tmpdir={tempfile.gettempdir()}"
            if everyone:
                self.directory = tempfile.mkdtemp(prefix="pimarok-bus-")
                os.chmod(self.directory, 0o755)
                listen = f"unix:dir={self.directory}"
            self._config = tempfile.NamedTemporaryFile("w", prefix="pimarok-bus-", suffix=".conf")
            self._config.write(_BUS_WITHOUT_SERVICES.format(listen=listen,
                                                            users='\n    <allow user="*"/>' if everyone else ""))
            self._config.flush()
            config = [f"--config-file={self._config.name}"]
        self.process = subprocess.Popen(["dbus-daemon", *config, "--nofork", "--nopidfile", "--print-address=1"],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        self.process.stdout.close()
        if not self.address:
            self.close()
            raise RuntimeError("the session bus did not start")
        if self.directory:
            for socket in os.listdir(self.directory):
                os.chmod(os.path.join(self.directory, socket), 0o777)
        self.pid = self.process.pid

    def close(self):
        end_child(self.process, grace=2.0)
        if hasattr(self, "_config"):
            self._config.close()
        if self.directory:
            shutil.rmtree(self.directory, ignore_errors=True)
