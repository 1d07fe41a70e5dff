// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>

namespace pimarok {

// The main window as a frame whose controls a screen reader meets in reading
// order: from the top down, and from left to right within a row. Qt would give
// a plain QWidget the role of a filler and list its controls in stacking
// order, in which the cells that start-up adds are not in their row's order.
class AccessibleMainWindow final : public QAccessibleWidget
{
public:
    explicit AccessibleMainWindow(QWidget *window);
    Q_DISABLE_COPY_MOVE(AccessibleMainWindow)

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QList<QWidget *> controlsInReadingOrder() const;
};

} // namespace pimarok
