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
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (m_noCell)
        QAccessible::deleteAccessibleInterface(m_noCell);
#endif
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
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (type == QAccessible::AttributesInterface)
        return static_cast<QAccessibleAttributesInterface *>(this);
#endif
    return QAccessibleWidget::interface_cast(type);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QList<QAccessible::Attribute> AccessibleList::attributeKeys() const { return {QAccessible::Attribute::Custom}; }

// The names are AT-SPI's (and ARIA's), which Qt passes on as they are.
QVariant AccessibleList::attributeValue(QAccessible::Attribute key) const
{
    if (key != QAccessible::Attribute::Custom)
        return {};
    return QVariant::fromValue(QHash<QString, QString>{{QStringLiteral("setsize"), QString::number(list()->count())}});
}
#endif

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

QAccessibleInterface *AccessibleList::cellAt(int row, int column) const
{
    if (column == 0 && row >= 0 && row < list()->count())
        return child(row);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    return standInCell();
#else
    return nullptr;
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4.2's AT-SPI bridge (Debian 12) uses the cell it asks for without
// looking (Table's GetRowExtentAt, GetColumnExtentAt, IsSelected, GetRowHeader
// and GetRowColumnExtentsAtIndex), so a position outside the list gets a cell
// that is no entry: invalid, with no extent, selected never. Qt 6.8.2's
// (Debian 13) answers those calls without a cell, as measured.
QAccessibleInterface *AccessibleList::standInCell() const
{
    if (!m_noCell)
        m_noCell = QAccessible::registerAccessibleInterface(new AccessibleListEntry(list(), -1));
    return QAccessible::accessibleInterface(m_noCell);
}
#endif

int AccessibleList::selectedCellCount() const { return selectedRowCount(); }

QList<QAccessibleInterface *> AccessibleList::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    const QList<int> rows = selectedRows();
    for (const int row : rows)
        cells.append(child(row));
    return cells;
}

int AccessibleList::selectedRowCount() const { return int(list()->selectedItems().size()); }

int AccessibleList::rowCount() const { return list()->count(); }

QList<int> AccessibleList::selectedRows() const
{
    QList<int> rows;
    const QList<QListWidgetItem *> items = list()->selectedItems();
    for (const QListWidgetItem *item : items)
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
