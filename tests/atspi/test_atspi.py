#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""The program as a blind user's screen reader meets it: through the AT-SPI
accessibility bus only, with the desktop's own accessibility stack, in a
session of its own. The client reads the tree, picks a start, types a note,
presses the buttons and a cell by their actions and listens to the events."""

import re
import unittest

from support import accessibility_bus
from support.screen_reader import ScreenReader

Atspi = None  # imported once the session's bus addresses are in the environment
GLib = None

CELLS = 25
CYRILLIC = re.compile("[\u0400-\u04ff]")
NAME_CHANGED = "object:property-change:accessible-name"
FOCUS_EVENTS = ("focus:", "object:state-changed:focused")
SHOWING = "object:state-changed:showing"
ANNOUNCED = "object:announcement"
CARET_MOVED = "object:text-caret-moved"
EVENTS = ("focus:", "object:state-changed:focused", NAME_CHANGED, "object:state-changed:selected", SHOWING,
          CARET_MOVED, "object:text-selection-changed", ANNOUNCED)


def text_of(accessible):
    """All of an object's text. Through the Text interface by name: newer
    client libraries give Accessible a get_text() of its own that takes no
    range."""
    return Atspi.Text.get_text(accessible, 0, -1)


def is_bulgarian(text):
    return bool(CYRILLIC.search(text or ""))


SESSION = None


def setUpModule():
    """One session for every test: the AT-SPI client library keeps its first
    accessibility bus for the life of the process."""
    global Atspi, GLib, SESSION
    SESSION, Atspi, GLib = accessibility_bus.client_session()


def tearDownModule():
    SESSION.close()


class ScreenReaderCase(ScreenReader, unittest.TestCase):
    def setUp(self):
        self.program = accessibility_bus.Program(SESSION, accessibility_bus.program_path())
        self.addCleanup(self.program.close)
        self.events = []
        self.listener = Atspi.EventListener.new(self.events.append)
        for kind in EVENTS:
            self.listener.register(kind)
        for kind in EVENTS:
            self.addCleanup(self.listener.deregister, kind)
        self.app = self.wait_for(self.find_application, "the program on the accessibility bus")
        self.frame = self.app.get_child_at_index(0)
        # Until the window has its controls and the statement its focus.
        self.wait_for(lambda: self.frame.get_child_count() > 0 and self.has_state(self.statement(), "FOCUSED"),
                      "the window's controls, with the statement focused")
        self.settle()
        self.events.clear()

    # -- the screen reader's side -----------------------------------------

    def control(self, role, name):
        return next(c for c in self.children(self.frame) if c.get_role() == role and c.get_name() == name)

    def statement(self):
        return self.control(Atspi.Role.TEXT, "Условие на задачата")

    def entry_box(self):
        return self.control(Atspi.Role.TEXT, "Съдържание на бележката")

    def named(self, name):
        return next(c for c in self.children(self.frame) if c.get_name() == name)

    def row(self):
        return next(c for c in self.children(self.frame) if c.get_role() == Atspi.Role.PANEL)

    def cells(self):
        return [c for c in self.children(self.row()) if c.get_name().startswith("Поле ")]

    def cell_names(self):
        for cell in self.cells():
            cell.clear_cache()
        return [cell.get_name() for cell in self.cells()]

    def entries(self):
        return self.children(self.named("Начална позиция"))

    def selected_entries(self):
        return [e.get_name() for e in self.entries() if self.has_state(e, "SELECTED")]

    @staticmethod
    def has_state(accessible, state):
        accessible.clear_cache()
        return accessible.get_state_set().contains(getattr(Atspi.StateType, state))

    @staticmethod
    def action_names(accessible):
        return [accessible.get_action_name(i) for i in range(accessible.get_n_actions())]

    @staticmethod
    def do(accessible, action):
        names = [accessible.get_action_name(i) for i in range(accessible.get_n_actions())]
        accessible.do_action(names.index(action))

    def focused_objects(self):
        found = []
        for control in self.children(self.frame):
            if self.has_state(control, "FOCUSED"):
                found.append(control.get_name())
        for entry in self.entries():
            if self.has_state(entry, "FOCUSED"):
                found.append("entry " + entry.get_name())
        return found

    def focus_events(self):
        return [(e.type, e.source.get_name()) for e in self.events
                if e.type.startswith(FOCUS_EVENTS[0]) or (e.type.startswith(FOCUS_EVENTS[1]) and e.detail1 == 1)]

    @staticmethod
    def is_notice(accessible):
        return accessible.get_role() in (Atspi.Role.NOTIFICATION, Atspi.Role.ALERT)

    def name_changes(self):
        """The cells' new names; a notice may take a new name for each announcement."""
        return [e.source.get_name() for e in self.events
                if e.type.startswith(NAME_CHANGED) and not self.is_notice(e.source)]

    def announcements(self):
        """What the program asked the screen reader to say, in order. AT-SPI
        carries it in one of two ways, both of which Orca speaks: as an
        announcement event with the text, or as a notification (or alert)
        that appears, with the text as its name."""
        said = []
        for e in self.events:
            if e.type.startswith(ANNOUNCED):
                said.append(e.any_data)
            elif e.type.startswith(SHOWING) and e.detail1 == 1 and self.is_notice(e.source):
                said.append(e.source.get_name())
        return said

    def assert_focus_stays_on_statement(self):
        self.settle()
        self.assertEqual(self.focus_events(), [], "a change the program made was announced as a focus change")
        self.assertEqual(self.focused_objects(), ["Условие на задачата"])


class TheTree(ScreenReaderCase):
    def test_application_and_window(self):
        self.assertEqual(self.app.get_role(), Atspi.Role.APPLICATION)
        self.assertEqual(self.app.get_name(), "Пимарок")
        self.assertEqual(self.app.get_child_count(), 1)
        self.assertEqual(self.frame.get_role(), Atspi.Role.FRAME)
        self.assertTrue(self.frame.get_name().endswith("  ЗИВ - буква в определена позиция"), self.frame.get_name())

    def test_controls_in_reading_order(self):
        # Roles by their value: the names that the client library gives them
        # change between its releases ("push button", "button").
        R = Atspi.Role
        controls = [(c.get_role(), c.get_name()) for c in self.children(self.frame)]
        expected = [(R.LABEL, "Пимарок"), (R.PANEL, "Редица от 25 полета, всички празни"),
                    (R.LABEL, "Начало"), (R.LABEL, "Съдържание на бележката"), (R.LIST, "Начална позиция"),
                    (R.TEXT, "Съдържание на бележката"), (R.PUSH_BUTTON, "Въведи"), (R.PUSH_BUTTON, "Чисти"),
                    (R.TEXT, "Условие на задачата")]
        # Then the notices that speak the announcements, nameless until the
        # first: one, or two taking turns where Qt has no announcement event.
        self.assertEqual(controls[:len(expected)], expected)
        notices = controls[len(expected):]
        self.assertIn(len(notices), (1, 2))
        self.assertEqual(set(notices), {(R.NOTIFICATION, "")})
        row = self.row()
        self.assertEqual([(c.get_role(), c.get_name()) for c in self.children(row)],
                         [(R.LABEL, f"Поле {n}: празно") for n in range(1, CELLS + 1)])
        self.assertTrue(all(c.get_parent() == row for c in self.children(row)))

    def test_controls_describe_themselves_in_bulgarian(self):
        for control in self.children(self.frame):
            if control.get_role() != Atspi.Role.LABEL and not self.is_notice(control):
                with self.subTest(control=control.get_name()):
                    self.assertTrue(is_bulgarian(control.get_description()), control.get_description())

    def test_cells_can_be_pressed(self):
        for cell in self.cells():
            with self.subTest(cell=cell.get_name()):
                self.assertEqual(self.action_names(cell), ["Press"])
                self.assertTrue(self.has_state(cell, "READ_ONLY"))

    def test_list_holds_the_positions_with_the_first_selected(self):
        entries = self.entries()
        self.assertEqual([e.get_name() for e in entries], [str(n) for n in range(1, CELLS + 1)])
        self.assertEqual([e.get_role() for e in entries], [Atspi.Role.LIST_ITEM] * CELLS)
        self.assertEqual(self.selected_entries(), ["1"])
        table = self.named("Начална позиция")
        self.assertEqual((table.get_n_rows(), table.get_n_columns()), (CELLS, 1))
        self.assertEqual(table.get_selected_rows(), [0])

    def test_list_entries_lie_in_the_list(self):
        """An entry the list shows lies inside it, also one cut by its edge;
        one it does not show is not showing and has no place."""
        box = self.named("Начална позиция").get_extents(Atspi.CoordType.SCREEN)
        shown = 0
        for entry in self.entries():
            with self.subTest(entry=entry.get_name()):
                place = entry.get_extents(Atspi.CoordType.SCREEN)
                if self.has_state(entry, "SHOWING"):
                    shown += 1
                    self.assertTrue(box.x <= place.x and place.x + place.width <= box.x + box.width
                                    and box.y <= place.y and place.y + place.height <= box.y + box.height
                                    and place.width > 0 and place.height > 0,
                                    (place.x, place.y, place.width, place.height))
                else:
                    self.assertEqual((place.width, place.height), (0, 0))
        self.assertTrue(0 < shown < CELLS, shown)

    def test_states_of_the_boxes(self):
        entry = self.entry_box()
        statement = self.statement()
        self.assertTrue(self.has_state(entry, "EDITABLE"))
        self.assertFalse(self.has_state(entry, "READ_ONLY"))
        self.assertTrue(self.has_state(statement, "READ_ONLY"))
        self.assertTrue(self.has_state(statement, "MULTI_LINE"))
        self.assertFalse(self.has_state(statement, "EDITABLE"))
        self.assertEqual(self.focused_objects(), ["Условие на задачата"])


class TheStatement(ScreenReaderCase):
    def test_can_be_read_line_by_line(self):
        statement = self.statement()
        text = text_of(statement)
        self.assertTrue(text.startswith("В едно семейство използвали въртележка"), text[:40])
        self.assertEqual(text.count("\n"), 6)
        # Qt's bridge answers the older call by boundaries, not GetStringAtOffset.
        line = Atspi.Text.get_text_at_offset(statement, 0, Atspi.TextBoundaryType.LINE_START)
        self.assertTrue(text.startswith(line.content) and 0 < len(line.content) < text.index("\n"), line.content)

    def test_refuses_every_edit(self):
        statement = self.statement()
        before = text_of(statement)
        self.assertNotIn("EditableText", statement.get_interfaces())
        edits = {
            "replace the whole text": lambda: Atspi.EditableText.set_text_contents(statement, "Х"),
            "insert": lambda: Atspi.EditableText.insert_text(statement, 0, "Х", 1),
            "delete": lambda: Atspi.EditableText.delete_text(statement, 0, 10),
            "cut": lambda: Atspi.EditableText.cut_text(statement, 0, 10),
            "paste": lambda: Atspi.EditableText.paste_text(statement, 0),
        }
        for what, edit in edits.items():
            with self.subTest(edit=what):
                try:
                    edit()
                except GLib.Error:
                    pass
                statement.clear_cache()
                self.assertEqual(text_of(statement), before)

    def test_only_what_the_box_shows_has_a_place(self):
        """A character scrolled out of the box has empty extents outside the
        window, on the side to which it went; one that is shown lies in the
        box. At the start the box shows the text's beginning; after Ctrl+End
        its end."""
        statement = self.statement()
        count = statement.get_character_count()
        for keys, hidden_part in (((), "end"), (("ctrl+End",), "start")):
            with self.subTest(hidden=hidden_part):
                if keys:
                    self.program.key(*keys)
                    self.wait_for(lambda: statement.clear_cache() or Atspi.Text.get_caret_offset(statement) == count,
                                  "the caret at the end")
                self.settle()
                box = statement.get_extents(Atspi.CoordType.SCREEN)
                window = self.frame.get_extents(Atspi.CoordType.SCREEN)
                places = [Atspi.Text.get_character_extents(statement, offset, Atspi.CoordType.SCREEN)
                          for offset in range(count)]
                shown = [place.width > 0 and place.height > 0 for place in places]
                # The shown characters are one run, with hidden ones on one side.
                first, last = shown.index(True), len(shown) - 1 - shown[::-1].index(True)
                self.assertTrue(all(shown[first:last + 1]), "the shown characters are one run")
                hidden = list(range(0, first)) if hidden_part == "start" else list(range(last + 1, count))
                self.assertEqual(len(hidden), count - (last + 1 - first), "hidden on one side only")
                self.assertTrue(hidden, "the box shows part of the text")
                for offset in range(first, last + 1):
                    place = places[offset]
                    self.assertTrue(box.x <= place.x and place.x + place.width <= box.x + box.width
                                    and box.y <= place.y and place.y + place.height <= box.y + box.height,
                                    (offset, place.x, place.y, place.width, place.height))
                for offset in hidden:
                    place = places[offset]
                    self.assertEqual((place.width, place.height), (0, 0), offset)
                    if hidden_part == "start":
                        self.assertLess(place.y, window.y, offset)
                    else:
                        self.assertGreater(place.y, window.y + window.height, offset)
                # A range of hidden characters, as a reader asks for a line.
                line = Atspi.Text.get_range_extents(statement, hidden[0], hidden[-1] + 1, Atspi.CoordType.SCREEN)
                self.assertEqual((line.width, line.height), (0, 0))

    def test_text_can_be_selected(self):
        statement = self.statement()
        statement.add_selection(3, 8)
        self.assertEqual(statement.get_n_selections(), 1)
        selected = Atspi.Text.get_selection(statement, 0)  # as get_text(): by the interface's name
        self.assertEqual((selected.start_offset, selected.end_offset), (3, 8))


class UsingTheProgram(ScreenReaderCase):
    def test_road_of_one_click_and_clearing(self):
        entries = self.entries()
        self.do(entries[20], "Toggle")
        self.wait_for(lambda: self.selected_entries() == ["21"], "entry 21 selected")
        self.assert_focus_stays_on_statement()

        entry = self.entry_box()
        entry.set_text_contents("ЗДРАВЕЙ СВЯТ")
        self.do(self.named("Въведи"), "Press")
        expected = ["празно"] * CELLS
        for cell, letter in zip(list(range(20, 25)) + list(range(0, 7)), "ЗДРАВЕЙ СВЯТ"):
            if letter != " ":
                expected[cell] = letter
        expected_names = [f"Поле {n + 1}: {v}" for n, v in enumerate(expected)]
        self.wait_for(lambda: self.cell_names() == expected_names, "the message in the cells")
        self.wait_for(lambda: self.selected_entries() == ["8"], "entry 8 selected")
        entry.clear_cache()
        self.assertEqual(text_of(entry), "")
        self.assert_focus_stays_on_statement()
        written = sorted(name for name in expected_names if not name.endswith("празно"))
        self.assertEqual(sorted(self.name_changes()), written, "one name change per written cell")
        self.assertEqual(self.announcements(),
                         ["Поставено в полета от 21 до 7: ЗДРАВЕЙ СВЯТ. Следващото начало е 8."])
        row = self.row()
        row.clear_cache()
        self.assertEqual(row.get_name(), "Полета от 21 до 7: ЗДРАВЕЙ СВЯТ")
        # The row said on request, in the order of the message round the ring.
        self.events.clear()
        self.program.key("F5")
        self.wait_for(lambda: self.announcements() == ["Полета от 21 до 7: ЗДРАВЕЙ СВЯТ. Следващото начало е 8."],
                      "the row said")
        self.assert_focus_stays_on_statement()

        self.events.clear()
        entry.set_text_contents("НЕПОСТАВЕНО")
        self.do(self.named("Чисти"), "Press")
        empty = [f"Поле {n}: празно" for n in range(1, CELLS + 1)]
        self.wait_for(lambda: self.cell_names() == empty, "every cell empty")
        self.wait_for(lambda: self.selected_entries() == ["1"], "entry 1 selected")
        entry.clear_cache()
        self.assertEqual(text_of(entry), "")
        self.assert_focus_stays_on_statement()
        self.assertEqual(sorted(self.name_changes()), sorted(f"Поле {int(n.split()[1][:-1])}: празно"
                                                             for n in written))
        self.assertEqual(self.announcements(), ["Полетата и бележката са изчистени. Началото е 1."])
        self.events.clear()
        self.program.key("F5")
        self.wait_for(lambda: self.announcements() == ["Редица от 25 полета, всички празни. Следващото начало е 1."],
                      "the empty row said")

    def test_pressing_a_cell_makes_it_the_start(self):
        cell = self.cells()[12]
        self.do(cell, "Press")
        self.wait_for(lambda: self.selected_entries() == ["13"], "entry 13 selected")
        self.assert_focus_stays_on_statement()
        self.assertEqual(self.name_changes(), [])

        self.entry_box().set_text_contents("АБ")
        self.do(self.named("Въведи"), "Press")
        self.wait_for(lambda: self.cell_names()[12:14] == ["Поле 13: А", "Поле 14: Б"], "the message from cell 13")

    def test_the_selected_entry_stays_selected(self):
        self.do(self.entries()[0], "Toggle")
        self.settle()
        self.assertEqual(self.selected_entries(), ["1"])
        self.assertFalse(self.named("Начална позиция").remove_row_selection(0))
        self.assertEqual(self.selected_entries(), ["1"])

    def test_ctrl_click_on_the_selected_entry_keeps_it(self):
        first = self.entries()[0]
        place = first.get_extents(Atspi.CoordType.SCREEN)
        self.program.ctrl_click(place.x + place.width // 2, place.y + place.height // 2)
        self.wait_for(lambda: self.has_state(self.named("Начална позиция"), "FOCUSED"), "the click in the list")
        self.settle()
        self.assertEqual(self.selected_entries(), ["1"])

    def test_entry_box_takes_at_most_25_characters(self):
        entry = self.entry_box()
        entry.set_text_contents("А" * 30)
        self.wait_for(lambda: entry.clear_cache() or entry.get_character_count() == 25, "25 characters")

    def test_focus_follows_the_keyboard(self):
        tab, down = 0xff09, 0xff54
        Atspi.generate_keyboard_event(tab, None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)
        self.wait_for(lambda: ("focus:", "Начална позиция") in self.focus_events(), "focus in the list")
        self.assertIn("Начална позиция", self.focused_objects())
        Atspi.generate_keyboard_event(down, None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)
        self.wait_for(lambda: ("focus:", "2") in self.focus_events(), "focus on entry 2")
        self.settle()
        # The list has the keyboard, and in it its current entry: Qt's bridge
        # marks both, the list as the widget and the entry as its focused child.
        self.assertEqual(self.focused_objects(), ["Начална позиция", "entry 2"])
        self.assertEqual(self.selected_entries(), ["2"])

    def test_list_reports_its_current_entry_when_it_gets_the_focus(self):
        tab = 0xff09
        self.do(self.entries()[6], "Toggle")
        self.settle()
        self.events.clear()
        Atspi.generate_keyboard_event(tab, None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)
        self.wait_for(lambda: ("focus:", "7") in self.focus_events(), "focus on entry 7")
        focus = self.focus_events()
        self.assertLess(focus.index(("focus:", "Начална позиция")), focus.index(("focus:", "7")),
                        "the list first, then its entry")

        # The program moves the selection while the list has the focus.
        self.events.clear()
        self.do(self.cells()[11], "Press")
        self.wait_for(lambda: ("focus:", "12") in self.focus_events(), "focus on entry 12")

    def test_empty_entry_box_reports_its_focus_before_any_caret(self):
        tab = 0xff09
        Atspi.generate_keyboard_event(tab, None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)
        self.wait_for(lambda: ("focus:", "Начална позиция") in self.focus_events(), "focus in the list")
        self.settle()
        self.events.clear()
        Atspi.generate_keyboard_event(tab, None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)
        self.wait_for(lambda: ("focus:", "Съдържание на бележката") in self.focus_events(), "focus in the box")
        self.settle()
        from_box = [e.type for e in self.events if e.source.get_name() == "Съдържание на бележката"
                    and e.source.get_role() == Atspi.Role.TEXT and not e.type.startswith(NAME_CHANGED)]
        first_focus = next(i for i, kind in enumerate(from_box) if kind.startswith(FOCUS_EVENTS))
        self.assertEqual([kind for kind in from_box[:first_focus]], [], "nothing before the focus")

    def test_the_limit_is_announced_once_per_refused_edit(self):
        entry = self.entry_box()
        entry.set_text_contents("А" * 25)
        self.settle()
        self.assertEqual(self.announcements(), [])
        Atspi.EditableText.insert_text(entry, 25, "Б", 1)
        self.wait_for(lambda: self.announcements() == ["Най-много 25 знака."], "the limit announced")


if __name__ == "__main__":
    unittest.main()
