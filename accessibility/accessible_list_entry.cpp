// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_list_entry.h"

#include <QListWidget>
#include <QWidget>

namespace pimarok {

// Describes one row of a list box to a screen reader, looking the item up by its row number at
// each call. The pointer to the list becomes null when the list is destroyed, and the row can lie
// outside the list, so isValid() comes before each use of the item. The window and the parent come
// from the list's own interface, and the action passes changes of the selection on to that
// interface's table part.
AccessibleListEntry::AccessibleListEntry(QListWidget *list, int row)
    : m_list(list)
    , m_row(row)
{ }

void *AccessibleListEntry::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

// In a list of 5 entries rows 0 to 4 are valid; row -1 never is. The methods below rely on this
// for an item that is not null.
bool AccessibleListEntry::isValid() const { return m_list && m_row >= 0 && m_row < m_list->count(); }

QWindow *AccessibleListEntry::window() const
{
    QAccessibleInterface *list = parent();
    return list ? list->window() : nullptr;
}

QAccessibleInterface *AccessibleListEntry::parent() const { return QAccessible::queryAccessibleInterface(m_list); }

QString AccessibleListEntry::text(QAccessible::Text t) const
{
    if (!isValid())
        return QString();
    const QListWidgetItem *item = m_list->item(m_row);
    switch (t) {
    case QAccessible::Name:
        return item->text();
    case QAccessible::Description:
        return item->toolTip();
    default:
        return QString();
    }
}

QRect AccessibleListEntry::rect() const
{
    if (!isValid())
        return {};
    // The part the list shows: an entry cut by the list's edge reaches no
    // further than the list on the screen.
    const QRect place = m_list->visualItemRect(m_list->item(m_row)) & m_list->viewport()->rect();
    if (place.isEmpty())
        return {};
    // visualItemRect() counts from the viewport, not from the list with its frame, so the viewport
    // does the mapping.
    return QRect(m_list->viewport()->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::State AccessibleListEntry::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QListWidgetItem *item = m_list->item(m_row);
    const QRect shown = m_list->viewport()->rect();
    // An entry scrolled wholly out of the viewport is invisible even while the list is shown; one
    // partly in view is not.
    if (!m_list->isVisible() || !shown.intersects(m_list->visualItemRect(item)))
        state.invisible = true;
    if (item->flags().testFlag(Qt::ItemIsSelectable)) {
        state.selectable = true;
        state.focusable = true;
    }
    if (!item->flags().testFlag(Qt::ItemIsEnabled))
        state.disabled = true;
    state.selected = item->isSelected();
    state.focused = m_list->hasFocus() && m_list->currentRow() == m_row;
    return state;
}

bool AccessibleListEntry::isSelected() const { return isValid() && m_list->item(m_row)->isSelected(); }

QStringList AccessibleListEntry::actionNames() const { return {toggleAction()}; }

void AccessibleListEntry::doAction(const QString &actionName)
{
    QAccessibleInterface *list = parent();
    if (actionName != toggleAction() || !isValid() || !list)
        return;
    // The list may refuse: selectRow() does so when the list is disabled, unselectRow() when it
    // allows a single selection. The entry then stays as it was.
    if (isSelected())
        list->tableInterface()->unselectRow(m_row);
    else
        list->tableInterface()->selectRow(m_row);
}

} // namespace pimarok
