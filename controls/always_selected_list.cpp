// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "always_selected_list.h"

#include "palette_selection_delegate.h"

namespace pimarok {

AlwaysSelectedList::AlwaysSelectedList(QWidget *parent)
    : ListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The chosen start shows in the palette's selection colours under every style.
    setItemDelegate(new PaletteSelectionDelegate(this));
}

// Qt 6.4 lets a Ctrl+click or Ctrl+Space deselect the only selected entry of a
// single-selection list; here the entry stays selected. Setting the selection
// from code is not affected.
QItemSelectionModel::SelectionFlags AlwaysSelectedList::selectionCommand(const QModelIndex &index,
                                                                         const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    const bool deselects = command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)
        && !command.testFlag(QItemSelectionModel::Select);
    return deselects ? QItemSelectionModel::NoUpdate : command;
}

} // namespace pimarok
