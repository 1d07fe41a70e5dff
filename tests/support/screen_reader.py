# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The screen reader's side of a test: the program found on the
accessibility bus by its process id, the client's events taken in, and
waiting for a state while they come.

The AT-SPI client library is imported when first used, since it reads the
session's bus addresses from the environment (see accessibility_bus)."""

from support.processes import wait_until


class ScreenReader:
    """Mixed into a test case whose `program.process` is the program and
    whose `frame` is the program's window on the bus, once found."""

    def find_application(self):
        from gi.repository import Atspi
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.program.process.pid:
                return app
        return None

    @staticmethod
    def pump():
        """Hands every event that has arrived to the listeners."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def settle(self):
        """Makes sure every event the program sent so far has arrived: the
        program answers calls in order on one connection, so the events it
        sent before answering this one are in by the time the answer is."""
        self.frame.clear_cache()
        self.frame.get_child_count()
        self.pump()

    def wait_for(self, condition, what, timeout=30.0):
        """Waits for `condition`, taking events in meanwhile."""
        def pumped():
            self.pump()
            return condition()
        return wait_until(pumped, timeout, what, pause=0.02)

    @staticmethod
    def children(accessible):
        return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]
