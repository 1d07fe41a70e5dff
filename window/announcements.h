// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>

namespace pimarok {

// What the screen reader says about the row, in Bulgarian. Positions are the
// numbers the user sees, 1 to 25.
namespace Announcements {

// After "Въведи": what was placed, from which cell to which around the ring
// (the cells written, from the first character that is not a space to the
// last), and where the next message starts. `message` is the text that was in the
// entry box; `selection` the list's selection afterwards (negative when none,
// in which case nothing was placed).
QString placed(const QString &message, int selection);

// After "Чисти"; `entryHeldText` says whether the entry box, emptied too,
// held text.
QString cleared(bool entryHeldText);

// The entry box refused what went beyond its limit.
QString limitReached(qsizetype maxCharacters);

// The row as one line to read: from the first written cell to the last, in
// the order in which messages fill the ring when read from `nextStart` round,
// an empty cell read as a space. `captions` holds the 25 cells' captions;
// a `nextStart` outside the row reads from the first cell.
QString rowSummary(const QStringList &captions, int nextStart);

// The row read on the user's request: its summary, then where the next
// message starts (the first cell when `nextStart` is outside the row).
QString rowRead(const QStringList &captions, int nextStart);

} // namespace Announcements

} // namespace pimarok
