#pragma once

#include "rgb_colour.h"

#include <QString>
#include <QtGlobal>

// Number of cells in the row; cell indices run 0..CellCount-1.
inline constexpr qint16 CellCount = 25;

// The six operations through which the row logic reaches the window's controls.
// The window implements them over its real cells, list and entry box; tests
// implement them over plain values. Each takes effect at once.
class CellRowControls
{
public:
    virtual ~CellRowControls() = default;

    virtual void setCellCaption(qint16 cell, const QString &caption) = 0;
    virtual void setCellColour(qint16 cell, RgbColour colour) = 0;
    // The selected list entry, or -1 when none is selected.
    virtual qint16 selection() const = 0;
    // Selects list entry `index`; the list raises its selection event before this returns.
    virtual void setSelection(qint16 index) = 0;
    virtual QString entryText() const = 0;
    virtual void setEntryText(const QString &text) = 0;
};
