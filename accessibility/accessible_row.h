// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleInterface>
#include <QList>
#include <QPointer>

class Pimarok;

namespace pimarok {

class CellLabel;

// The row of 25 cells as one object, so that a screen reader can read what it
// holds at once: its name sums up the written cells in the order in which the
// messages go round the ring, beginning after the next start; its children are
// the cells from 1 to 25. The cells are labels without a widget of their own
// around them, so this object has none either.
class AccessibleRow final : public QAccessibleInterface
{
public:
    explicit AccessibleRow(Pimarok *window);
    Q_DISABLE_COPY_MOVE(AccessibleRow)

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override;

    // The cells in their order, 1 to 25.
    QList<CellLabel *> cells() const;

private:
    QPointer<Pimarok> m_window;
};

} // namespace pimarok
