// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

// The row's invariants, checked after every action on a RowFixture: by the
// property test over random actions and by the fuzz target over any input.
// It follows which message last wrote each cell, from the cells the fixture
// saw written, and gives what broke as a sentence, or an empty string.

#include "row_fixture.h"
#include "user_characters.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>

class RowInvariants
{
public:
    // After PlaceMessage, with the fixture's written cells cleared before it:
    // `start` is the selection it began from and `length` the characters of
    // the message it was given.
    QString afterPlace(const RowFixture &row, qint16 start, qsizetype length)
    {
        const QList<qint16> &written = row.writtenCells;
        if (start < 0 || length == 0)
            return written.isEmpty() ? check(row) : QStringLiteral("a message with nothing to place wrote a cell");
        const qsizetype placed = std::min<qsizetype>(length, pimarok::MaxMessageLength);
        if (row.nextStart != qint16((start + placed) % CellRow::Size))
            return QStringLiteral("the start did not move on by the message's length");
        const qsizetype tail = start + placed - CellRow::Size;
        QSet<qint16> seen;
        for (const qint16 cell : written) {
            if (!CellRow::contains(cell))
                return QStringLiteral("a cell outside the row was written");
            if (seen.contains(cell))
                return QStringLiteral("a message wrote one cell twice");
            if (cell < start && cell >= tail)
                return QStringLiteral("a message wrote outside its cells");
            seen.insert(cell);
        }
        if (!written.isEmpty()) {
            const int message = int(m_colours.size());
            m_colours << row.colours.at(std::size_t(written.first()));
            for (const qint16 cell : written)
                m_writer.at(std::size_t(cell)) = message;
        }
        return check(row);
    }

    QString afterClear(const RowFixture &row)
    {
        m_writer.fill(0);
        return check(row);
    }

    // What holds between any two actions.
    QString check(const RowFixture &row) const
    {
        if (row.nextStart != row.selected)
            return QStringLiteral("nextStart differs from the selection");
        for (std::size_t cell = 0; cell < std::size_t(CellRow::Size); ++cell) {
            const QString &caption = row.captions.at(cell);
            const RgbColour colour = row.colours.at(cell);
            if (caption == QLatin1String(" "))
                return QStringLiteral("a cell holds a space");
            if (pimarok::userCharacterCount(caption) > 1)
                return QStringLiteral("a cell holds more than one character");
            if (caption.toUcs4().size() > pimarok::MaxCodePointsPerCharacter)
                return QStringLiteral("a cell holds a character longer than the bound");
            if (m_writer.at(cell) == 0) {
                if (!caption.isEmpty() || colour != IdleColour)
                    return QStringLiteral("an empty cell is not empty and green");
                continue;
            }
            if (caption.isEmpty())
                return QStringLiteral("a written cell has no caption");
            if (colour != m_colours.at(m_writer.at(cell)))
                return QStringLiteral("a written cell lacks its message's colour");
            for (const int component : {colour.red, colour.green, colour.blue})
                if (component < 50 || component > 150)
                    return QStringLiteral("a message colour component outside 50..150");
        }
        return {};
    }

private:
    // Which message last wrote each cell (0 for none), and each message's colour.
    std::array<int, CellRow::Size> m_writer{};
    QList<RgbColour> m_colours{IdleColour};
};
