// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>

namespace pimarok {

class AccessibleRow;

// The main window as a frame whose controls a screen reader meets in reading
// order: from the top down, and from left to right within a row. Qt would give
// a plain QWidget the role of a filler and list its controls in stacking
// order, in which the cells that start-up adds are not in their row's order.
// The 25 cells are one child, the row (AccessibleRow), with the cells in it;
// the spoken notice comes last.
class AccessibleMainWindow final : public QAccessibleWidget
{
public:
    explicit AccessibleMainWindow(QWidget *window);
    ~AccessibleMainWindow() override;
    Q_DISABLE_COPY_MOVE(AccessibleMainWindow)

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // The row of cells, made when first asked for and owned by Qt's cache.
    QAccessibleInterface *row() const;

private:
    QList<QAccessibleInterface *> childrenInReadingOrder() const;

    mutable QAccessible::Id m_row = 0;
};

} // namespace pimarok
