# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The real program in a desktop session of its own, reached on the
accessibility bus by a raw client: what the bus fuzzer and the bus stress
test share. The objects are read from the program's own introspection data
once its row of 25 cells is there; the statement's text is kept to see that
nothing changes it."""

import unittest

import atspi_bus
from atspi_bus import ACCESSIBLE, TEXT
from support import accessibility_bus
from support.processes import wait_until


class ProgramOnTheBus(accessibility_bus.OneSession, unittest.TestCase):

    @classmethod
    def program_started(cls):
        cls.client = atspi_bus.RawClient(cls.session.a11y_address)
        cls.client.destination = wait_until(
            lambda: atspi_bus.program_bus_name(cls.client, cls.program.process.pid), 60,
            "the program on the accessibility bus")
        wait_until(cls.row_is_whole, 60, "the window's controls")
        cls.objects = atspi_bus.walk(cls.client)
        cls.statement_path = next(obj.path for obj in cls.objects
                                  if TEXT in obj.interfaces and "org.a11y.atspi.EditableText" not in obj.interfaces)
        cls.statement = cls.statement_text()

    @classmethod
    def close(cls):
        if getattr(cls, "client", None) is not None:
            cls.client.close()
        return super().close()

    @classmethod
    def tearDownClass(cls):
        errors = cls.close()
        for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
            assert marker not in errors, errors

    @classmethod
    def children(cls, path):
        answer = cls.client.send(path, ACCESSIBLE, "GetChildren")
        if answer.lost or answer.is_error:
            return []
        return [child for name, child in answer.body[0] if name == cls.client.destination]

    @classmethod
    def row_is_whole(cls):
        """The row of 25 cells is in the window."""
        for path in cls.children(atspi_bus.ROOT):
            for child in cls.children(path):
                role = cls.client.send(child, ACCESSIBLE, "GetRoleName")
                if not role.lost and not role.is_error and role.body[0] == "panel":
                    return len(cls.children(child)) == 25
        return False

    @classmethod
    def statement_text(cls):
        answer = cls.client.call(cls.statement_path, TEXT, "GetText", ("i", 0), ("i", -1))
        assert not answer.lost and not answer.is_error, str(answer)
        return answer.body[0]
