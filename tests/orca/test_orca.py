#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A blind user's whole road through the program, heard through Orca: the
real screen reader with Speech Dispatcher and a Bulgarian voice, keys sent as
a person types them, and at each step what Orca said, read from its own log."""

import sys
import time
import unittest

import orca_session

from support.design import cell_centre

# What Orca says for the two boxes and the list, in its own Bulgarian words.
STATEMENT = "Условие на задачата само за четене текст."
LIST = "Начална позиция."
LIST_SIZE = "Списък с 25 елемента."
ENTRY_BOX = "Съдържание на бележката текст."
NOTIFICATION = "известяване "
LIMIT = NOTIFICATION + "Най-много 25 знака."
# The statement's first two lines as the box wraps them in the window's font.
STATEMENT_LINES = ("В едно семейство използвали въртележка за да си оставят бележки. ",
                   "В горната си част въртележката представлява колело, на което могат ")


class Road(unittest.TestCase):
    """One program, one road: each step depends on the one before it."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = orca_session.ScreenReaderDesktop()
        try:
            cls.program = orca_session.Program(cls.desktop, orca_session.program_path())
        except BaseException:
            cls.desktop.close()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            printed = cls.program.close()
        finally:
            cls.desktop.close()
        if printed.strip():
            print(printed, file=sys.stderr)

    # -- what the user does and hears ---------------------------------------

    def key(self, *keys):
        for key in keys:
            *modifiers, name = key.split("+")
            if not modifiers:
                self.program.xdotool("key", name)
                time.sleep(0.12)
                continue
            # The modifier goes down on its own first: pressed with the key in
            # one go, on a busy machine Orca can take the key for unmodified
            # (Home for Ctrl+Home) and say the character rather than the line.
            self.program.xdotool("keydown", *modifiers)
            time.sleep(0.15)
            self.program.xdotool("key", "--delay", "120", name)
            time.sleep(0.15)
            self.program.xdotool("keyup", *modifiers)

    def type(self, text):
        # Qt asks the screen reader about every key before it takes it; typed
        # much faster than this, a key can go missing between the two.
        self.program.xdotool("type", "--delay", "120", text)

    def hear(self, *expected, timeout=30.0):
        """Waits until Orca has said each of `expected`, in this order (other
        utterances may come between), and gives everything it said."""
        heard = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            heard += self.desktop.spoken()
            if self._in_order(expected, heard):
                # What belongs to the same step may still be on its way.
                time.sleep(0.3)
                return heard + self.desktop.spoken()
            time.sleep(0.05)
        self.fail(f"expected to hear {list(expected)}, heard {heard}")

    @staticmethod
    def _in_order(expected, heard):
        rest = iter(heard)
        return all(any(said == wanted for said in rest) for wanted in expected)

    def quiet(self, seconds=0.8):
        """Everything Orca says in the next `seconds`."""
        time.sleep(seconds)
        return self.desktop.spoken()

    # -- the road -------------------------------------------------------------

    def test_road(self):
        statement = STATEMENT_LINES
        with self.subTest(step="start"):
            heard = self.hear("www.example.org  ЗИВ - буква в определена позиция рамка.", STATEMENT,
                              statement[0], "Текстът на задачата; може да се чете и копира, но не и да се променя.",
                              timeout=30)

        with self.subTest(step="arrows in the statement"):
            self.key("Down")
            self.hear(statement[1])
            self.key("Right")
            self.hear(statement[1][1])
            self.key("ctrl+End")
            self.hear("празен ред")  # the text ends with a line break
            self.key("ctrl+Home")
            self.hear(statement[0])

        with self.subTest(step="Tab to the list"):
            self.key("Tab")
            self.hear(LIST, LIST_SIZE, "1.")

        with self.subTest(step="a start picked by typing its number"):
            self.type("21")
            self.hear("21.")

        with self.subTest(step="the program moves the selection while the list has the focus"):
            self.program.click(*cell_centre(4))
            self.hear("5.")
            self.key("Down")
            self.hear("6.")
            self.key("Up")
            self.hear("5.")
            self.key("End")
            self.hear("25.")
            self.key("Up", "Up", "Up", "Up")
            self.hear("21.")

        with self.subTest(step="Tab to the empty entry box"):
            self.key("Tab")
            self.hear(ENTRY_BOX)

        with self.subTest(step="Въведи"):
            self.type("ЗДРАВЕЙ СВЯТ")
            self.hear("Т ")
            self.key("Tab")
            self.hear("Въведи бутон.")
            self.key("space")
            self.hear(NOTIFICATION + "Поставено в полета от 21 до 7: ЗДРАВЕЙ СВЯТ. Следващото начало е 8.")

        with self.subTest(step="the start said when the list gets the focus again"):
            self.key("shift+Tab", "shift+Tab")
            self.hear(LIST, LIST_SIZE, "8.")

        with self.subTest(step="typing past 25 characters"):
            self.key("Tab")
            self.hear(ENTRY_BOX)
            self.type("А" * 25)
            self.quiet(0.5)
            self.type("Б")
            heard = self.hear(LIMIT)
            self.assertEqual(heard.count(LIMIT), 1, heard)
            self.type("В")
            heard = self.hear(LIMIT)
            self.assertEqual(heard.count(LIMIT), 1, heard)

        with self.subTest(step="Въведи with the wrapped message over it"):
            self.key("Tab")
            self.hear("Въведи бутон.")
            self.key("space")
            self.hear(NOTIFICATION + "Поставено в полета от 8 до 7: " + "А" * 25 + ". Следващото начало е 8.")

        with self.subTest(step="Въведи with nothing to place"):
            self.key("space")
            self.hear(NOTIFICATION + "Нищо не е поставено: бележката е празна.")

        with self.subTest(step="Чисти"):
            self.key("Tab")
            self.hear("Чисти бутон.")
            self.key("space")
            self.hear(NOTIFICATION + "Полетата са изчистени. Началото е 1.")

        with self.subTest(step="round to the list"):
            self.key("Tab")
            self.hear(STATEMENT)
            self.key("Tab")
            self.hear(LIST, LIST_SIZE, "1.")


if __name__ == "__main__":
    unittest.main()
