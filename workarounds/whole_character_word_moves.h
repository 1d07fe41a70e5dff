// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Qt's word moves in a line edit (Ctrl+Left and Ctrl+Right, with Shift too,
// Ctrl+Backspace and Ctrl+Delete) step over spaces and punctuation one UTF-16
// unit at a time, with no regard for where characters end: from or to a
// character that begins with a space or a sign of punctuation (the keycaps #️⃣
// and *️⃣, a space or a full stop that carries a combining accent) the
// cursor stops inside it, after its first unit, and Ctrl+Backspace leaves a
// bare # or a lone accent behind. Measured on Qt 6.4.2 (Debian 12) and 6.8.2
// (Debian 13) alike; tst_entry_box shows a plain line edit doing it. No Qt is
// known to mend it: compiled up to the newest Qt tried (cmake/QtVersions.cmake).
#define PIMAROK_QT_WORD_MOVES_SPLIT_CHARACTERS (QT_VERSION < QT_VERSION_CHECK(6, 12, 0))

#if PIMAROK_QT_WORD_MOVES_SPLIT_CHARACTERS

namespace pimarok {

// Whether Qt's own word move from `from` in `text`, one way or the other,
// ends inside a character.
bool qtWordMoveSplitsCharacter(const QString &text, qsizetype from);

// Where Qt's word move from `from` in `text` ends, forwards or backwards (in
// the text's order), moved on out of a character it ends inside, to that
// character's far side in the direction of the move.
qsizetype wholeCharacterWordMove(const QString &text, qsizetype from, bool forwards);

} // namespace pimarok

#endif
