// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_list.h"

#include "accessible_list_entry.h"

#include <QListWidget>

#include <algorithm>

namespace pimarok {

AccessibleList::AccessibleList(QListWidget *list)
    : QAccessibleWidget(list, QAccessible::List)
{ }

AccessibleList::~AccessibleList()
{
    forgetEntries();
    if (m_noCell)
        QAccessible::deleteAccessibleInterface(m_noCell);
}

QListWidget *AccessibleList::list() const { return static_cast<QListWidget *>(widget()); }

void AccessibleList::forgetEntries()
{
    for (const QAccessible::Id id : std::as_const(m_entries))
        QAccessible::deleteAccessibleInterface(id);
    m_entries.clear();
}

void *AccessibleList::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

int AccessibleList::childCount() const { return list()->count(); }

QAccessibleInterface *AccessibleList::child(int index) const
{
    if (index < 0 || index >= list()->count())
        return nullptr;
    if (const auto known = m_entries.constFind(index); known != m_entries.cend())
        return QAccessible::accessibleInterface(*known);
    auto *entry = new AccessibleListEntry(list(), index);
    m_entries.insert(index, QAccessible::registerAccessibleInterface(entry));
    return entry;
}

int AccessibleList::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface *>(child));
    return m_entries.key(id, -1);
}

QAccessibleInterface *AccessibleList::childAt(int x, int y) const
{
    const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface *AccessibleList::focusChild() const
{
    if (!list()->hasFocus() || list()->currentRow() < 0)
        return nullptr;
    return child(list()->currentRow());
}

// Qt 6.4's AT-SPI bridge uses the cell it asks for without looking (Table's
// GetRowExtentAt, GetColumnExtentAt, IsSelected, GetRowHeader and
// GetRowColumnExtentsAtIndex), so a position outside the list gets a cell
// that is no entry: invalid, with no extent, selected never.
QAccessibleInterface *AccessibleList::cellAt(int row, int column) const
{
    if (column == 0 && row >= 0 && row < list()->count())
        return child(row);
    if (!m_noCell)
        m_noCell = QAccessible::registerAccessibleInterface(new AccessibleListEntry(list(), -1));
    return QAccessible::accessibleInterface(m_noCell);
}

int AccessibleList::selectedCellCount() const { return selectedRowCount(); }

QList<QAccessibleInterface *> AccessibleList::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (const QList<int> rows = selectedRows(); const int row : rows)
        cells.append(child(row));
    return cells;
}

int AccessibleList::selectedRowCount() const { return int(list()->selectedItems().size()); }

int AccessibleList::rowCount() const { return list()->count(); }

QList<int> AccessibleList::selectedRows() const
{
    QList<int> rows;
    for (const QList<QListWidgetItem *> items = list()->selectedItems(); const QListWidgetItem *item : items)
        rows.append(list()->row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool AccessibleList::isRowSelected(int row) const
{
    const QListWidgetItem *item = list()->item(row);
    return item && item->isSelected();
}

// Selecting an entry through the accessibility bus does what a click on it
// does: it becomes the current entry and the only selected one.
bool AccessibleList::selectRow(int row)
{
    if (row < 0 || row >= list()->count() || !list()->isEnabled())
        return false;
    if (list()->selectionMode() == QAbstractItemView::SingleSelection)
        list()->setCurrentRow(row);
    else
        list()->setCurrentRow(row, QItemSelectionModel::Select);
    return true;
}

// A single-selection list box keeps its one selected entry.
bool AccessibleList::unselectRow(int row)
{
    QListWidgetItem *item = list()->item(row);
    if (!item || !item->isSelected() || list()->selectionMode() == QAbstractItemView::SingleSelection)
        return false;
    item->setSelected(false);
    return true;
}

// Entries are known by their row: when rows come or go, every entry's
// interface is dropped and made anew when asked for.
void AccessibleList::modelChange(QAccessibleTableModelChangeEvent *) { forgetEntries(); }

} // namespace pimarok
