// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "message_row.h"

#include "user_characters.h"

#include <cmath>

using pimarok::CellRowControls;
using pimarok::MaxMessageLength;
using pimarok::userCharacters;

int pimarok::messageColourComponent(float r)
{
    // The product of a float and 100 is exact in double; nearbyint rounds
    // halfway cases to even in the default rounding mode.
    const double x = double(r) * 100.0;
    return int(std::nearbyint(x)) + 50;
}

RgbColour DrawMessageColour(RandomSource &source)
{
    RgbColour colour;
    colour.red = pimarok::messageColourComponent(source.next());
    colour.green = pimarok::messageColourComponent(source.next());
    colour.blue = pimarok::messageColourComponent(source.next());
    return colour;
}

void ClearAll(CellRowControls &controls, qint16 &nextStart)
{
    for (qint16 cell = 0; cell < CellRow::Size; ++cell) {
        controls.setCellColour(cell, IdleColour);
        controls.setCellCaption(cell, QString());
    }
    controls.setEntryText(QString());
    controls.setSelection(0);
    nextStart = controls.selection();
}

namespace {

// Writes `characters` into cells from `firstCell` on; a space leaves its cell as it was.
void writeCharacters(CellRowControls &controls, const QStringList &characters, qint16 firstCell, RgbColour colour)
{
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QString &character = characters.at(i);
        if (character == QLatin1Char(' '))
            continue;
        const auto cell = qint16(firstCell + i);
        controls.setCellCaption(cell, character);
        controls.setCellColour(cell, colour);
    }
}

} // namespace

void PlaceMessage(CellRowControls &controls, RandomSource &source, qint16 &nextStart)
{
    // The colour comes first: every call takes its three values from the
    // source, also a call that then places nothing.
    const RgbColour colour = DrawMessageColour(source);

    const qint16 start = controls.selection();
    if (!CellRow::contains(start))
        return;

    QStringList message = userCharacters(controls.entryText());
    // The entry box holds at most 25 characters; anything longer is cut here so
    // that no cell index can leave the row.
    if (message.size() > MaxMessageLength)
        message.resize(MaxMessageLength);
    const auto length = qint16(message.size());
    if (length < 1)
        return;

    nextStart = CellRow::wrapped(nextStart + length);

    const auto headLength = qint16(start + length > CellRow::Size ? CellRow::Size - start : length);
    const QStringList head = message.first(headLength);
    const QStringList tail = message.sliced(headLength);

    writeCharacters(controls, head, start, colour);
    writeCharacters(controls, tail, 0, colour);

    controls.setSelection(nextStart);
}
