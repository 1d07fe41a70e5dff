// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "always_selected_list.h"

namespace pimarok {

AlwaysSelectedList::AlwaysSelectedList(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Qt lets a Ctrl+click or Ctrl+Space deselect the only selected entry of a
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

// QListView announces every new current entry to screen readers as the focus,
// also when the program moves the selection while the keyboard focus is
// elsewhere; a screen reader would then say the entry and believe the focus
// had moved into the list. Without the focus, only the item view's own
// handling runs.
void AlwaysSelectedList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (hasFocus())
        QListWidget::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace pimarok
