# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""What test classes share: one server for all of a class's tests."""


class OneServer:
    """A mixin for a test class whose tests share one server (an X server, a
    compositor, a window manager), started once the tools the tests use are
    there and closed after the last test. A class says how to start it
    (`start_server`) and what is missing (`tools_missing`)."""

    server = None

    @staticmethod
    def tools_missing():
        return []

    @classmethod
    def start_server(cls):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        missing = cls.tools_missing()
        if missing:
            raise RuntimeError("missing test tools: " + ", ".join(missing))
        cls.server = cls.start_server()

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
