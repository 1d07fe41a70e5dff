// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "announcements.h"

#include "cell_row_controls.h"
#include "message_row.h"
#include "user_characters.h"

#include <algorithm>

namespace pimarok {

namespace {

// "в поле 5" or "в полета от 21 до 7", from 0-based cells.
QString cells(int first, int count)
{
    if (count == 1)
        return QStringLiteral("в поле %1").arg(first + 1);
    return QStringLiteral("в полета от %1 до %2").arg(first + 1).arg(CellRow::wrapped(first + count - 1) + 1);
}

} // namespace

namespace Announcements {

QString placed(const QString &message, int selection)
{
    QStringList characters = userCharacters(message);
    if (characters.size() > MaxMessageLength)
        characters.resize(MaxMessageLength);
    if (characters.isEmpty())
        return QStringLiteral("Нищо не е поставено: бележката е празна.");
    if (!CellRow::contains(qint16(selection)))
        return QStringLiteral("Нищо не е поставено: няма начална позиция.");

    const auto count = int(characters.size());
    const int first = CellRow::wrapped(selection - count);
    const QString next = QStringLiteral("Следващото начало е %1.").arg(selection + 1);
    // The cells written are those from the first character that is not a
    // space to the last one: spaces at either end leave their cells as they
    // were, so they are left out of the range and the text alike. A space
    // is the one character the row skips, U+0020.
    const auto isSpace = [](const QString &character) {
        return character == QLatin1String(" ");
    };
    const auto written = std::find_if_not(characters.cbegin(), characters.cend(), isSpace);
    if (written == characters.cend())
        return QStringLiteral("Само интервали %1; полетата не се промениха. %2").arg(cells(first, count), next);
    const auto lastWritten = std::find_if_not(characters.crbegin(), characters.crend(), isSpace).base();
    const auto leading = int(written - characters.cbegin());
    const auto writtenCount = int(lastWritten - written);
    const QString text = QStringList(written, lastWritten).join(QString());
    return QStringLiteral("Поставено %1: %2. %3").arg(cells(first + leading, writtenCount), text, next);
}

QString cleared(bool entryHeldText)
{
    return entryHeldText ? QStringLiteral("Полетата и бележката са изчистени. Началото е 1.")
                         : QStringLiteral("Полетата са изчистени. Началото е 1.");
}

QString limitReached(qsizetype maxCharacters) { return QStringLiteral("Най-много %1 знака.").arg(maxCharacters); }

QString rowSummary(const QStringList &captions, int nextStart)
{
    // Read round the ring from the next start; with none (no start chosen),
    // from the first cell. A cell that `captions` lacks reads as empty.
    const int origin = CellRow::contains(qint16(nextStart)) ? nextStart : 0;
    const auto caption = [&](int step) {
        const qint16 cell = CellRow::wrapped(origin + step);
        return cell < captions.size() ? captions.at(cell) : QString();
    };
    int first = -1;
    int last = -1;
    for (int step = 0; step < CellRow::Size; ++step) {
        if (caption(step).isEmpty())
            continue;
        if (first < 0)
            first = step;
        last = step;
    }
    if (first < 0)
        return QStringLiteral("Редица от %1 полета, всички празни").arg(CellRow::Size);
    QString text;
    for (int step = first; step <= last; ++step) {
        const QString cellCaption = caption(step);
        text += cellCaption.isEmpty() ? QStringLiteral(" ") : cellCaption;
    }
    const int from = CellRow::wrapped(origin + first) + 1;
    const int to = CellRow::wrapped(origin + last) + 1;
    const QString place
        = from == to ? QStringLiteral("Поле %1").arg(from) : QStringLiteral("Полета от %1 до %2").arg(from).arg(to);
    return QStringLiteral("%1: %2").arg(place, text);
}

QString rowRead(const QStringList &captions, int nextStart)
{
    const int start = CellRow::contains(qint16(nextStart)) ? nextStart : 0;
    return QStringLiteral("%1. Следващото начало е %2.").arg(rowSummary(captions, nextStart)).arg(start + 1);
}

} // namespace Announcements

} // namespace pimarok
