// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "rgb_colour.h"

#include <QString>
#include <QtGlobal>

// The row of cells, indices 0..24 from left to right.
namespace CellRow {
inline constexpr qint16 Size = 25;

constexpr bool contains(qint16 cell) { return cell >= 0 && cell < Size; }

// The cell that `cell` comes to, counted round the ring from cell 0 either
// way: 25 is cell 0 again, -1 the last cell.
constexpr qint16 wrapped(int cell) { return qint16(((cell % Size) + Size) % Size); }
} // namespace CellRow

namespace pimarok {

// The six operations through which the row logic reaches the window's controls.
// The window implements them over its real cells, list and entry box; tests
// implement them over plain values. Each takes effect at once.
class CellRowControls
{
public:
    CellRowControls() = default;
    virtual ~CellRowControls() = default;
    Q_DISABLE_COPY_MOVE(CellRowControls)

    virtual void setCellCaption(qint16 cell, const QString &caption) = 0;
    virtual void setCellColour(qint16 cell, RgbColour colour) = 0;
    // The selected list entry, or -1 when none is selected.
    virtual qint16 selection() const = 0;
    // Selects list entry `index`; the list raises its selection event before this returns.
    virtual void setSelection(qint16 index) = 0;
    virtual QString entryText() const = 0;
    virtual void setEntryText(const QString &text) = 0;
};

} // namespace pimarok
