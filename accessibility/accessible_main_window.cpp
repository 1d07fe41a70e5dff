// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_main_window.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace pimarok {

// Gives the window's direct child widgets to a screen reader sorted by their place. The order is
// worked out anew at each call, so an index holds only until a control moves, comes or goes.
AccessibleMainWindow::AccessibleMainWindow(QWidget *window)
    : QAccessibleWidget(window, QAccessible::Window)
{ }

QList<QWidget *> AccessibleMainWindow::controlsInReadingOrder() const
{
    QList<QWidget *> controls = widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Dialogs can be children of the window too, but they are windows with a place of their own.
    controls.removeIf([](const QWidget *control) { return control->isWindow(); });
    // The pair compares y first: a control at x = 200, y = 10 comes before one at x = 5, y = 40.
    std::stable_sort(controls.begin(), controls.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    return controls;
}

int AccessibleMainWindow::childCount() const { return int(controlsInReadingOrder().size()); }

QAccessibleInterface *AccessibleMainWindow::child(int index) const
{
    const QList<QWidget *> controls = controlsInReadingOrder();
    if (index < 0 || index >= controls.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(controls.at(index));
}

int AccessibleMainWindow::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // An interface without a widget gives a null pointer here, which is not in the list, so the
    // answer is -1.
    return int(controlsInReadingOrder().indexOf(qobject_cast<QWidget *>(child->object())));
}

} // namespace pimarok
