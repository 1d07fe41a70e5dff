#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A blind user's whole road through the program, heard through Orca: the
real screen reader with Speech Dispatcher and a Bulgarian voice, keys sent as
a person types them, and at each step what Orca said, read from its own log."""

import sys
import os
import time
import unittest

import orca_session

from support.accessibility_bus import OneSession
from support.design import cell_centre

# What Orca says for the window and its controls: their names and
# descriptions, and where it says the states of a control, the states. The
# words Orca adds of its own (a role's name, its translation, how it joins the
# parts into utterances) are its own and differ between its releases.
TITLE = "www.example.org  ЗИВ - буква в определена позиция"
STATEMENT = "Условие на задачата само за четене"
STATEMENT_DESCRIPTION = ("Текстът на задачата; може да се чете и копира, но не и да се променя. "
                         "F5 чете полетата от следващото начало нататък.")
LIST = "Начална позиция"
LIST_SIZE = "Списък с 25 елемента"
ENTRY_BOX = "Съдържание на бележката"
LIMIT = "Най-много 25 знака."
# Two sentences, read back word by word and sentence by sentence.
SENTENCES = "Здравей свят. Как си?"
# The statement's first two lines as the box wraps them in the window's font.
STATEMENT_LINES = ("В едно семейство използвали въртележка за да си оставят бележки. ",
                   "В горната си част въртележката представлява колело, на което могат ")
# Words of the statement's first three lines, which its box no longer shows
# once Ctrl+End has scrolled it to its end.
SCROLLED_OUT = ("В едно семейство", "Да се реализира проект", "Тема на проекта")
# The key that says the row, and Orca's flat review in its desktop keymap
# (Orca 43 and 48 alike): the line before, the current line.
ROW_KEY = "F5"
REVIEW_PREVIOUS_LINE = "KP_Home"
REVIEW_CURRENT_LINE = "KP_Up"
TITLE_LABEL = "Пимарок"


def normal(text):
    """An utterance as compared here: blanks collapsed, no full stop at its end."""
    return " ".join(text.split()).removesuffix(".")


class Exactly:
    """An utterance that is this text and no more (for short texts that any
    longer utterance could hold: an entry's number, a character)."""

    def __init__(self, text):
        self.text = text

    def __repr__(self):
        return f"Exactly({self.text!r})"

    def heard_in(self, utterance):
        return utterance == self.text or (normal(utterance) == normal(self.text) and normal(self.text))


def entry(number):
    """A list entry as Orca says it: its number."""
    return Exactly(f"{number}.")


class Road(OneSession, unittest.TestCase):
    """One program, one road: each step depends on the one before it."""

    @classmethod
    def start_session(cls):
        return orca_session.ScreenReaderDesktop()

    @classmethod
    def start_program(cls):
        return orca_session.Program(cls.session, orca_session.program_path())

    @classmethod
    def tearDownClass(cls):
        printed = cls.close()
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

    def press_again_if_lost(self, key, *expected, back=None):
        """Presses `key` and hears `expected`. On a busy machine a key can
        reach the program late or not at all while Qt waits for the screen
        reader's answer about it (QSpiApplication's NoReply): if nothing of it
        is heard in 10 s, `back` (a key that undoes a move) and `key` are
        pressed again, three times at most. A program that hangs answers none."""
        for attempt in range(3):
            try:
                self.key(key)
                # A key pressed again may be heard twice, when the first
                # only came late.
                return self.hear(*expected, timeout=10.0, once=attempt == 0)
            except AssertionError:
                if attempt == 2:
                    raise
                if back:
                    self.key(back)
                self.settle()
        return None

    def empty_the_box(self):
        """Empties the entry box that has the focus, and lets Orca say so."""
        self.key("ctrl+a", "BackSpace")
        self.settle()

    def type(self, text):
        # Qt asks the screen reader about every key before it takes it; typed
        # much faster than this, a key can go missing between the two.
        self.program.xdotool("type", "--delay", "120", text)

    def hear(self, *expected, timeout=30.0, once=True):
        """Waits until Orca has said each of `expected`, in this order (other
        utterances may come between), and gives everything it said, as texts.
        Each of `expected` is said once: no other utterance of the step holds
        it too."""
        heard = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            heard += self.session.spoken()
            if self._in_order(expected, [text for text, _ in heard]):
                # What belongs to the same step may still be on its way.
                time.sleep(0.3)
                self.last_heard = heard + self.session.spoken()
                texts = [text for text, _ in self.last_heard]
                if once:
                    for wanted in expected:
                        holding = [text for text in texts if self._holds(text, wanted)]
                        self.assertEqual(len(holding), 1, f"{wanted!r} said once, heard {texts}")
                return texts
            time.sleep(0.05)
        self.fail(f"expected to hear {list(expected)}, heard {[text for text, _ in heard]}")

    @staticmethod
    def _holds(utterance, wanted):
        if isinstance(wanted, Exactly):
            return wanted.heard_in(utterance)
        return normal(wanted) in normal(utterance)

    def hear_announcement(self, text):
        """Waits until Orca has said what the program announced: `text`, once,
        in a Bulgarian voice. Orca may put words of its own before it."""
        self.hear(text)
        time.sleep(0.5)
        heard = self.last_heard + self.session.spoken()
        said = [(utterance, language) for utterance, language in heard if text in utterance]
        self.assertEqual(len(said), 1, f"{text!r} once, heard {heard}")
        self.assertTrue(said[0][0].endswith(text), said[0][0])
        self.assertEqual(said[0][1], "bg", said[0])

    @staticmethod
    def _in_order(expected, heard):
        """Whether `heard` holds each of `expected` in this order; one
        utterance may hold several, as Orca joins a name and its role."""
        utterances = iter(heard)
        rest = None  # what is left of the utterance in hand, after a match in it
        for wanted in expected:
            while True:
                if rest is None:
                    said = next(utterances, None)
                    if said is None:
                        return False
                    if isinstance(wanted, Exactly):
                        if wanted.heard_in(said):
                            break
                        continue
                    rest = normal(said)
                if not isinstance(wanted, Exactly) and normal(wanted) in rest:
                    rest = rest[rest.index(normal(wanted)) + len(normal(wanted)):]
                    break
                rest = None
        return True

    def settle(self, timeout=15.0):
        """Waits until Orca has caught up with the keys: half a second in which
        it says nothing. A key that comes while Orca is still busy with the
        ones before can go missing."""
        deadline = time.monotonic() + timeout
        while self.quiet(0.5) and time.monotonic() < deadline:
            pass

    def review(self, key, timeout=10.0):
        """Presses one of Orca's review keys and gives what Orca said for it:
        everything until half a second in which it says nothing more."""
        self.key(key)
        said = []
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            more = self.quiet(0.5)
            said += more
            if said and not more:
                break
        return said

    def quiet(self, seconds=0.8):
        """Everything Orca says in the next `seconds`."""
        time.sleep(seconds)
        return [text for text, _ in self.session.spoken()]

    # -- the road -------------------------------------------------------------

    def test_road(self):
        statement = STATEMENT_LINES
        with self.subTest(step="start"):
            self.hear(TITLE, STATEMENT, statement[0], STATEMENT_DESCRIPTION, timeout=30)

        with self.subTest(step="arrows in the statement"):
            self.key("Down")
            self.hear(statement[1])
            self.key("Right")
            self.hear(Exactly(statement[1][1]))
            self.key("ctrl+End")
            self.hear("празен ред")  # the text ends with a line break
            self.key("ctrl+Home")
            self.hear(statement[0])

        with self.subTest(step="Tab to the list"):
            self.key("Tab")
            self.hear(LIST, LIST_SIZE, entry(1))

        with self.subTest(step="a start picked by typing its number"):
            self.type("21")
            self.hear(entry(21))

        with self.subTest(step="the program moves the selection while the list has the focus"):
            self.program.click(*cell_centre(4))
            self.hear(entry(5))
            self.key("Down")
            self.hear(entry(6))
            self.key("Up")
            self.hear(entry(5))
            self.key("End")
            self.hear(entry(25))
            self.key("Up", "Up", "Up", "Up")
            self.hear(entry(21))

        with self.subTest(step="Tab to the empty entry box"):
            self.key("Tab")
            self.hear(ENTRY_BOX)

        with self.subTest(step="a word read back with the word keys"):
            # The caret stands at the end of the word just typed, where Orca
            # asks for the word when Ctrl+Left moves it.
            self.type("ДА")
            self.settle()
            try:
                self.press_again_if_lost("ctrl+Left", Exactly("ДА"), back="End")
                self.key("ctrl+Right")
                self.hear(Exactly("ДА"))
                # Orca adds that the word is selected, in words of its own.
                self.key("ctrl+shift+Left")
                self.hear("ДА")
            finally:
                self.empty_the_box()

        with self.subTest(step="words and sentences"):
            # Beside a whole make test, Orca 48 heard nothing of the sanitizer
            # build in this step, even with the key pressed again; the word
            # step above covers the hang there, and the release build this.
            if "detect_leaks" in os.environ.get("ASAN_OPTIONS", ""):
                self.skipTest("Orca falls silent over the sanitizer build's slow answers here")
            self.type(SENTENCES)
            self.settle()
            try:
                self.press_again_if_lost("Home", Exactly("З"))
                self.key("ctrl+Right")
                self.hear(Exactly("Здравей"))
                self.key("ctrl+Right")
                self.hear(Exactly("свят"))
                self.key("ctrl+shift+Left")
                self.hear("свят")
                # Orca's Say All reads from the caret on; Orca 48 goes on into
                # the statement, until a key stops it.
                self.key("Home")
                self.settle()
                self.key(orca_session.SAY_ALL)
                if orca_session.say_all_reads_sentences():
                    self.hear(Exactly("Здравей свят."), Exactly("Как си?"))
                else:
                    self.hear(Exactly(SENTENCES))
                self.key("Control_L")
            finally:
                self.empty_the_box()

        with self.subTest(step="the entry box's text said once as Tab brings the focus back"):
            self.type("ПРОБА")
            self.settle()
            try:
                self.key("shift+Tab")
                self.hear(LIST, LIST_SIZE, entry(21))
                self.key("Tab")
                self.hear(ENTRY_BOX, "ПРОБА")
            finally:
                self.empty_the_box()

        with self.subTest(step="Въведи"):
            # Orca echoes each key as it reads it from the keymap; what the
            # box takes is heard when the button says what it placed.
            self.type("ЗДРАВЕЙ СВЯТ")
            self.key("Tab")
            self.hear("Въведи")
            self.key("space")
            self.hear_announcement("Поставено в полета от 21 до 7: ЗДРАВЕЙ СВЯТ. Следващото начало е 8.")

        with self.subTest(step="the wrapped message read back in its order"):
            self.settle()
            self.key(ROW_KEY)
            self.hear_announcement("Полета от 21 до 7: ЗДРАВЕЙ СВЯТ. Следващото начало е 8.")

        with self.subTest(step="the start said when the list gets the focus again"):
            self.key("shift+Tab", "shift+Tab")
            self.hear(LIST, LIST_SIZE, entry(8))

        with self.subTest(step="typing past 25 characters"):
            self.key("Tab")
            self.hear(ENTRY_BOX)
            self.type("А" * 25)
            self.quiet(0.5)
            self.type("Б")
            self.hear_announcement(LIMIT)
            self.type("В")
            self.hear_announcement(LIMIT)

        with self.subTest(step="Въведи with the wrapped message over it"):
            self.key("Tab")
            self.hear("Въведи")
            self.key("space")
            self.hear_announcement("Поставено в полета от 8 до 7: " + "А" * 25 + ". Следващото начало е 8.")

        with self.subTest(step="Въведи with nothing to place"):
            self.key("space")
            self.hear_announcement("Нищо не е поставено: бележката е празна.")

        with self.subTest(step="Чисти"):
            self.key("Tab")
            self.hear("Чисти")
            self.key("space")
            self.hear_announcement("Полетата са изчистени. Началото е 1.")

        with self.subTest(step="the empty row read back"):
            self.settle()
            self.key(ROW_KEY)
            self.hear_announcement("Редица от 25 полета, всички празни. Следващото начало е 1.")

        with self.subTest(step="round to the list"):
            self.key("Tab")
            self.hear(STATEMENT)
            self.key("Tab")
            self.hear(LIST, LIST_SIZE, entry(1))

        with self.subTest(step="flat review with the statement at its end"):
            self.key("shift+Tab")
            self.hear(STATEMENT)
            self.key("ctrl+End")
            self.hear("празен ред")
            self.settle()
            # Line by line up to the window's first, the title: what the
            # statement scrolled out of sight is in none of them.
            lines = []
            for _ in range(30):
                line = self.review(REVIEW_PREVIOUS_LINE)
                self.assertEqual(len(line), len(set(line)), f"each said once: {line}")
                lines += line
                if any(Exactly(TITLE_LABEL).heard_in(said) for said in line):
                    break
            self.assertIn(TITLE_LABEL, [normal(line) for line in lines], lines)
            self.assertTrue(any("Поле 1:" in line for line in lines), lines)
            # Nor is the last announcement, which was heard and never shown.
            for hidden in SCROLLED_OUT + ("Следващото начало",):
                self.assertFalse([line for line in lines if hidden in line], f"{hidden!r} in {lines}")

        with self.subTest(step="the entry box's line with the statement at its end"):
            self.key("Tab", "Tab")
            self.hear(ENTRY_BOX)
            self.settle()
            self.key(REVIEW_CURRENT_LINE)
            line = self.hear(ENTRY_BOX)
            for hidden in SCROLLED_OUT:
                self.assertFalse([said for said in line if hidden in said], f"{hidden!r} in {line}")

        with self.subTest(step="every utterance read"):
            self.settle()
            self.session.spoken()
            self.assertEqual(self.session.unread_utterances, [])

if __name__ == "__main__":
    unittest.main()
