// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>

namespace pimarok {

class CellLabel;

// A cell of the row as a screen reader sees it: a label whose name tells its
// position and letter, with the action "Press" that does what a click on the
// cell does: it makes the cell the start of the next message.
class AccessibleCell final : public QAccessibleWidget
{
public:
    explicit AccessibleCell(CellLabel *cell);
    Q_DISABLE_COPY_MOVE(AccessibleCell)

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    CellLabel *cell() const;
};

} // namespace pimarok
