// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "row_controls_binding.h"

#include "cell_label.h"
#include "entry_box.h"
#include "qt_colour.h"

#include <QItemSelectionModel>
#include <QListWidget>

namespace pimarok {

RowControlsBinding::RowControlsBinding(const std::array<CellLabel *, CellRow::Size> &cells, QListWidget *list,
                                       CharacterLimitedLineEdit *entry)
    : m_cells(cells)
    , m_list(list)
    , m_entry(entry)
{ }

void RowControlsBinding::setCellCaption(qint16 cell, const QString &caption)
{
    m_cells.at(std::size_t(cell))->setCaption(caption);
}

void RowControlsBinding::setCellColour(qint16 cell, RgbColour colour)
{
    m_cells.at(std::size_t(cell))->setBackground(toQColor(colour));
}

qint16 RowControlsBinding::selection() const
{
    // The selected row, not the current one: the two differ when nothing is
    // selected, which the user cannot bring about but the logic allows for.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? qint16(-1) : qint16(selected.first().row());
}

void RowControlsBinding::setSelection(qint16 index)
{
    // Qt emits itemSelectionChanged before setCurrentRow returns, which runs
    // the window's selection handler.
    m_list->setCurrentRow(index);
}

QString RowControlsBinding::entryText() const { return m_entry->text(); }

void RowControlsBinding::setEntryText(const QString &text) { m_entry->setText(text); }

} // namespace pimarok
