#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""Calls an adversarial accessibility client makes: every AT-SPI call the
window's objects could be asked, with offsets, indices and ranges that are
negative, huge, reversed or past the end, through Debian's own AT-SPI client
library. Each call is answered at once, with an empty or invalid answer or an
error, and the program stays alive and answering after all of them."""

import time
import unittest

from support import accessibility_bus
from support.processes import wait_until

Atspi = None  # imported once the session's bus addresses are in the environment
GLib = None
SESSION = None

SMALLEST = -2 ** 31
LARGEST = 2 ** 31 - 1
BAD_OFFSETS = (-1, SMALLEST, LARGEST, 26)
BAD_RANGES = ((SMALLEST, -1), (-1, SMALLEST), (LARGEST, SMALLEST), (0, LARGEST), (SMALLEST, LARGEST), (20, 3))
BAD_INDICES = (-1, SMALLEST, LARGEST, 25)
# A call answered in more than this is a call that does work for each offset.
AT_ONCE = 3.0


def setUpModule():
    global Atspi, GLib, SESSION
    # A hang shows as a timeout of the call, not as a test that never ends.
    SESSION, Atspi, GLib = accessibility_bus.client_session(timeouts=(20000, 30000))


def tearDownModule():
    SESSION.close()


def calls():
    """(interface, what, call) for every call with bad arguments; each call
    takes the object."""
    T, E, Tb, A = Atspi.Text, Atspi.EditableText, Atspi.Table, Atspi.Action
    screen = Atspi.CoordType.SCREEN
    window = Atspi.CoordType.WINDOW
    line = Atspi.TextBoundaryType.LINE_START
    table = []
    for a, b in BAD_RANGES:
        table += [
            ("Text", f"GetText({a}, {b})", lambda o, a=a, b=b: T.get_text(o, a, b)),
            ("Text", f"GetRangeExtents({a}, {b}, screen)", lambda o, a=a, b=b: T.get_range_extents(o, a, b, screen)),
            ("Text", f"GetRangeExtents({a}, {b}, window)", lambda o, a=a, b=b: T.get_range_extents(o, a, b, window)),
            ("Text", f"SetSelection(0, {a}, {b})", lambda o, a=a, b=b: T.set_selection(o, 0, a, b)),
            ("Text", f"AddSelection({a}, {b})", lambda o, a=a, b=b: T.add_selection(o, a, b)),
            ("Text", f"GetBoundedRanges({a}, {b})",
             lambda o, a=a, b=b: T.get_bounded_ranges(o, a, b, a, b, screen, Atspi.TextClipType.BOTH,
                                                      Atspi.TextClipType.BOTH)),
            ("EditableText", f"CopyText({a}, {b})", lambda o, a=a, b=b: E.copy_text(o, a, b)),
            ("EditableText", f"DeleteText({a}, {b})", lambda o, a=a, b=b: E.delete_text(o, a, b)),
            ("EditableText", f"CutText({a}, {b})", lambda o, a=a, b=b: E.cut_text(o, a, b)),
        ]
    for n in BAD_OFFSETS:
        table += [
            ("Text", f"GetCharacterExtents({n})", lambda o, n=n: T.get_character_extents(o, n, screen)),
            ("Text", f"GetCharacterAtOffset({n})", lambda o, n=n: T.get_character_at_offset(o, n)),
            ("Text", f"GetTextAtOffset({n}, line)", lambda o, n=n: T.get_text_at_offset(o, n, line)),
            ("Text", f"GetTextBeforeOffset({n}, line)", lambda o, n=n: T.get_text_before_offset(o, n, line)),
            ("Text", f"GetTextAfterOffset({n}, line)", lambda o, n=n: T.get_text_after_offset(o, n, line)),
            ("Text", f"GetAttributeRun({n})", lambda o, n=n: T.get_attribute_run(o, n, True)),
            ("Text", f"SetCaretOffset({n})", lambda o, n=n: T.set_caret_offset(o, n)),
            ("Text", f"GetSelection({n})", lambda o, n=n: T.get_selection(o, n)),
            ("Text", f"RemoveSelection({n})", lambda o, n=n: T.remove_selection(o, n)),
            ("Text", f"GetOffsetAtPoint({n}, {n})", lambda o, n=n: T.get_offset_at_point(o, n, n, screen)),
            ("EditableText", f"InsertText({n}, 'Ж', {n})", lambda o, n=n: E.insert_text(o, n, "Ж", n)),
            ("EditableText", f"PasteText({n})", lambda o, n=n: E.paste_text(o, n)),
        ]
    for i in BAD_INDICES:
        table += [
            ("Table", f"GetRowExtentAt({i}, 0)", lambda o, i=i: Tb.get_row_extent_at(o, i, 0)),
            ("Table", f"GetColumnExtentAt(0, {i})", lambda o, i=i: Tb.get_column_extent_at(o, 0, i)),
            ("Table", f"GetRowExtentAt({i}, {i})", lambda o, i=i: Tb.get_row_extent_at(o, i, i)),
            ("Table", f"GetAccessibleAt({i}, 0)", lambda o, i=i: Tb.get_accessible_at(o, i, 0)),
            ("Table", f"GetIndexAt({i}, 0)", lambda o, i=i: Tb.get_index_at(o, i, 0)),
            ("Table", f"GetRowAtIndex({i})", lambda o, i=i: Tb.get_row_at_index(o, i)),
            ("Table", f"GetColumnAtIndex({i})", lambda o, i=i: Tb.get_column_at_index(o, i)),
            ("Table", f"IsSelected({i}, 0)", lambda o, i=i: Tb.is_selected(o, i, 0)),
            ("Table", f"IsRowSelected({i})", lambda o, i=i: Tb.is_row_selected(o, i)),
            ("Table", f"GetRowHeader({i})", lambda o, i=i: Tb.get_row_header(o, i)),
            ("Table", f"GetColumnHeader({i})", lambda o, i=i: Tb.get_column_header(o, i)),
            ("Table", f"GetRowDescription({i})", lambda o, i=i: Tb.get_row_description(o, i)),
            ("Table", f"GetRowColumnExtentsAtIndex({i})", lambda o, i=i: Tb.get_row_column_extents_at_index(o, i)),
            ("Table", f"AddRowSelection({i})", lambda o, i=i: Tb.add_row_selection(o, i)),
            ("Table", f"RemoveRowSelection({i})", lambda o, i=i: Tb.remove_row_selection(o, i)),
            ("Action", f"GetName({i})", lambda o, i=i: A.get_action_name(o, i)),
            ("Action", f"GetDescription({i})", lambda o, i=i: A.get_action_description(o, i)),
            ("Action", f"GetKeyBinding({i})", lambda o, i=i: A.get_key_binding(o, i)),
            ("Action", f"DoAction({i})", lambda o, i=i: A.do_action(o, i)),
            ("Accessible", f"GetChildAtIndex({i})", lambda o, i=i: o.get_child_at_index(i)),
            ("Component", f"GetAccessibleAtPoint({i}, {i})",
             lambda o, i=i: Atspi.Component.get_accessible_at_point(o, i, i, screen)),
        ]
    return table


class BadArguments(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.program = accessibility_bus.Program(SESSION, accessibility_bus.program_path())
        try:
            cls.frame = cls.wait_for(cls.find_frame, "the program on the accessibility bus")
            cls.wait_for(cls.row_is_whole, "the window's controls")
        except BaseException:
            cls.program.close()
            raise

    @classmethod
    def tearDownClass(cls):
        errors = cls.program.close()
        for marker in ("AddressSanitizer", "runtime error:", "LeakSanitizer"):
            assert marker not in errors, errors

    @classmethod
    def row_is_whole(cls):
        """The window's controls are there, the row with its 25 cells among them."""
        cls.frame.clear_cache()
        for i in range(cls.frame.get_child_count()):
            child = cls.frame.get_child_at_index(i)
            if child is not None and child.get_role() == Atspi.Role.PANEL:
                return child.get_child_count() == 25
        return False

    @classmethod
    def find_frame(cls):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == cls.program.process.pid and app.get_child_count():
                return app.get_child_at_index(0)
        return None

    @staticmethod
    def wait_for(condition, what, timeout=60.0):
        def pumped():
            context = GLib.MainContext.default()
            while context.iteration(False):
                pass
            return condition()
        return wait_until(pumped, timeout, what)

    def children(self, accessible):
        return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]

    # Roles by their value: the names that the client library gives them
    # change between its releases ("push button", "button").
    def control(self, role, name):
        return next(c for c in self.children(self.frame) if c.get_role() == role and c.get_name() == name)

    def row(self):
        return next(c for c in self.children(self.frame) if c.get_role() == Atspi.Role.PANEL)

    def objects(self):
        position_list = self.control(Atspi.Role.LIST, "Начална позиция")
        return {
            "entry box": self.control(Atspi.Role.TEXT, "Съдържание на бележката"),
            "statement": self.control(Atspi.Role.TEXT, "Условие на задачата"),
            "list": position_list,
            "list entry": position_list.get_child_at_index(3),
            "button": self.control(Atspi.Role.PUSH_BUTTON, "Въведи"),
            "row": self.row(),
            "cell": next(c for c in self.children(self.row()) if c.get_name() == "Поле 1: празно"),
            "window": self.frame,
        }

    def entry_text(self):
        entry = self.control(Atspi.Role.TEXT, "Съдържание на бележката")
        entry.clear_cache()
        return Atspi.Text.get_text(entry, 0, -1)

    def assert_answering(self):
        self.assertIsNone(self.program.process.poll(), "the program ended")
        self.assertTrue(self.row_is_whole(), "the window's controls are gone")

    def test_every_call_is_answered_at_once(self):
        for name, accessible in self.objects().items():
            for interface, what, call in calls():
                with self.subTest(object=name, call=f"{interface}.{what}"):
                    started = time.monotonic()
                    try:
                        call(accessible)
                    except GLib.Error as error:
                        self.assertNotIn("Timeout", error.message)
                        self.assertNotIn("NoReply", error.message)
                    self.assertLess(time.monotonic() - started, AT_ONCE)
                    self.assertIsNone(self.program.process.poll(), "the program ended")
        self.assert_answering()
        # What the calls left in the entry box is still within the limit.
        self.assertLessEqual(len(self.entry_text()), 25 * 2)

    def test_insert_past_the_end_appends_within_the_limit(self):
        entry = self.objects()["entry box"]
        Atspi.EditableText.set_text_contents(entry, "А" * 21)
        Atspi.EditableText.insert_text(entry, LARGEST, "ЖЖЖ", 3)
        self.assertEqual(self.entry_text(), "А" * 21 + "ЖЖЖ")
        Atspi.EditableText.insert_text(entry, LARGEST, "ЮЮЮ", 3)
        self.assertEqual(self.entry_text(), "А" * 21 + "ЖЖЖЮ")
        Atspi.EditableText.insert_text(entry, SMALLEST, "Я", 1)
        self.assertEqual(self.entry_text(), "А" * 21 + "ЖЖЖЮ")
        Atspi.EditableText.set_text_contents(entry, "")

    def test_range_extents_of_the_whole_text(self):
        entry = self.objects()["entry box"]
        Atspi.EditableText.set_text_contents(entry, "ДА")
        whole = Atspi.Text.get_range_extents(entry, 0, 2, Atspi.CoordType.SCREEN)
        self.assertGreater(whole.width, 0)
        clamped = Atspi.Text.get_range_extents(entry, SMALLEST, -1, Atspi.CoordType.SCREEN)
        self.assertEqual((clamped.x, clamped.y, clamped.width, clamped.height),
                         (whole.x, whole.y, whole.width, whole.height))
        Atspi.EditableText.set_text_contents(entry, "")

    def test_text_changes_carry_what_the_box_holds(self):
        entry = self.objects()["entry box"]
        Atspi.EditableText.set_text_contents(entry, "")
        events = []
        listener = Atspi.EventListener.new(events.append)
        listener.register("object:text-changed")
        try:
            Atspi.EditableText.set_text_contents(entry, "Б" * 40)
            Atspi.EditableText.insert_text(entry, 5, "\u202eЩ", 2)
            self.wait_for(lambda: any(e.type.startswith("object:text-changed:insert") for e in events),
                          "the text-changed event")
            self.frame.clear_cache()
            self.frame.get_child_count()
            self.wait_for(lambda: True, "the events")
        finally:
            listener.deregister("object:text-changed")
        inserted = [(e.detail1, e.any_data) for e in events if e.type.startswith("object:text-changed:insert")]
        self.assertEqual(inserted, [(0, "Б" * 25)])
        self.assertEqual(self.entry_text(), "Б" * 25)
        Atspi.EditableText.set_text_contents(entry, "")


if __name__ == "__main__":
    unittest.main()
