// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_main_window.h"

#include "accessible_row.h"
#include "cell_label.h"
#include "pimarok_window.h"
#include "spoken_notice.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace pimarok {

AccessibleMainWindow::AccessibleMainWindow(QWidget *window)
    : QAccessibleWidget(window, QAccessible::Window)
{ }

AccessibleMainWindow::~AccessibleMainWindow()
{
    if (m_row)
        QAccessible::deleteAccessibleInterface(m_row);
}

QAccessibleInterface *AccessibleMainWindow::row() const
{
    if (!m_row)
        m_row = QAccessible::registerAccessibleInterface(new AccessibleRow(static_cast<Pimarok *>(widget())));
    return QAccessible::accessibleInterface(m_row);
}

QList<QAccessibleInterface *> AccessibleMainWindow::childrenInReadingOrder() const
{
    QList<QWidget *> controls = widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    controls.removeIf([](const QWidget *control) { return control->isWindow(); });
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QList<QAccessibleInterface *> children;
    QList<QAccessibleInterface *> last;
    bool rowPlaced = false;
    for (QWidget *control : std::as_const(controls)) {
        if (qobject_cast<CellLabel *>(control)) {
            if (!std::exchange(rowPlaced, true))
                children.append(row());
        } else if (qobject_cast<SpokenNotice *>(control)) {
            last.append(QAccessible::queryAccessibleInterface(control));
        } else {
            children.append(QAccessible::queryAccessibleInterface(control));
        }
    }
    return children + last;
}

int AccessibleMainWindow::childCount() const { return int(childrenInReadingOrder().size()); }

QAccessibleInterface *AccessibleMainWindow::child(int index) const
{
    const QList<QAccessibleInterface *> children = childrenInReadingOrder();
    if (index < 0 || index >= children.size())
        return nullptr;
    return children.at(index);
}

int AccessibleMainWindow::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    return int(childrenInReadingOrder().indexOf(const_cast<QAccessibleInterface *>(child)));
}

} // namespace pimarok
