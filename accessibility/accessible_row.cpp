// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_row.h"

#include "announcements.h"
#include "cell_label.h"
#include "pimarok_window.h"

#include <algorithm>

namespace pimarok {

// Presents the window's cells as one group, although no widget stands for it. The cells are found
// and sorted at each call, and the child, hit-test, name and rectangle methods share that one
// order, so their indexes agree. Once the window is destroyed the pointer to it is null, the cells
// are an empty list and the state is invalid.
AccessibleRow::AccessibleRow(Pimarok *window)
    : m_window(window)
{ }

bool AccessibleRow::isValid() const { return !m_window.isNull(); }

QList<CellLabel *> AccessibleRow::cells() const
{
    if (!m_window)
        return {};
    // findChildren() follows the order of the window's children, which need not be that of the
    // cells' indexes, hence the sort.
    QList<CellLabel *> cells = m_window->findChildren<CellLabel *>(Qt::FindDirectChildrenOnly);
    std::sort(cells.begin(), cells.end(),
              [](const CellLabel *a, const CellLabel *b) { return a->index() < b->index(); });
    return cells;
}

QWindow *AccessibleRow::window() const
{
    QAccessibleInterface *frame = parent();
    return frame ? frame->window() : nullptr;
}

QAccessibleInterface *AccessibleRow::parent() const { return QAccessible::queryAccessibleInterface(m_window); }

QAccessibleInterface *AccessibleRow::child(int index) const
{
    const QList<CellLabel *> row = cells();
    if (index < 0 || index >= row.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(row.at(index));
}

int AccessibleRow::childCount() const { return int(cells().size()); }

int AccessibleRow::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    return int(cells().indexOf(qobject_cast<CellLabel *>(child->object())));
}

QAccessibleInterface *AccessibleRow::childAt(int x, int y) const
{
    for (const QList<CellLabel *> all = cells(); CellLabel * cell : all) {
        QAccessibleInterface *interface = QAccessible::queryAccessibleInterface(cell);
        // Both the point and the cell's rectangle are in screen coordinates. A point in a gap
        // between cells finds none, even though rect() covers it.
        if (interface && interface->rect().contains(x, y))
            return interface;
    }
    return nullptr;
}

QString AccessibleRow::text(QAccessible::Text t) const
{
    if (!m_window)
        return QString();
    switch (t) {
    case QAccessible::Name: {
        QStringList captions;
        for (const QList<CellLabel *> all = cells(); const CellLabel *cell : all)
            captions.append(cell->text());
        // Empty cells keep their empty caption in the list, so that each caption's place still
        // tells which cell it belongs to.
        return Announcements::rowSummary(captions, m_window->nextStartValue());
    }
    case QAccessible::Description:
        return QStringLiteral("25 полета в кръг; бележките се четат от полето след следващото начало нататък");
    default:
        return QString();
    }
}

QRect AccessibleRow::rect() const
{
    QRect place;
    // Uniting with a null rectangle gives the other one, so the first cell sets the start: cells
    // 40 wide at x = 10 and x = 50 give a row 80 wide from 10. Without cells the result stays
    // null.
    for (const QList<CellLabel *> all = cells(); CellLabel * cell : all)
        place |= QRect(cell->mapToGlobal(QPoint(0, 0)), cell->size());
    return place;
}

QAccessible::State AccessibleRow::state() const
{
    QAccessible::State state;
    if (!m_window) {
        state.invalid = true;
        return state;
    }
    state.readOnly = true;
    if (!m_window->isVisible())
        state.invisible = true;
    return state;
}

} // namespace pimarok
