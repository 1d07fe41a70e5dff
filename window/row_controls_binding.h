// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "cell_row_controls.h"

#include <array>

class QListWidget;

namespace pimarok {

class CellLabel;
class CharacterLimitedLineEdit;

// The row's six operations on the window's real controls: the cells' captions
// and backgrounds, the position list's selection and the entry box's text.
class RowControlsBinding final : public CellRowControls
{
public:
    // Binds controls that exist already: all 25 cells, the list and the entry box.
    RowControlsBinding(const std::array<CellLabel *, CellRow::Size> &cells, QListWidget *list,
                       CharacterLimitedLineEdit *entry);

    void setCellCaption(qint16 cell, const QString &caption) override;
    void setCellColour(qint16 cell, RgbColour colour) override;
    qint16 selection() const override;
    void setSelection(qint16 index) override;
    QString entryText() const override;
    void setEntryText(const QString &text) override;

private:
    const std::array<CellLabel *, CellRow::Size> m_cells;
    QListWidget *const m_list;
    CharacterLimitedLineEdit *const m_entry;
};

} // namespace pimarok
