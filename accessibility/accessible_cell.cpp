// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "accessible_cell.h"

#include "cell_label.h"

namespace pimarok {

AccessibleCell::AccessibleCell(CellLabel *cell)
    : QAccessibleWidget(cell, QAccessible::StaticText)
{ }

CellLabel *AccessibleCell::cell() const { return static_cast<CellLabel *>(widget()); }

// The name carries the cell's position and letter; a label tells screen
// readers of a new name whenever its text changes.
QString AccessibleCell::text(QAccessible::Text kind) const
{
    const int position = cell()->index() + 1;
    switch (kind) {
    case QAccessible::Name:
        return cell()->text().isEmpty() ? QStringLiteral("Поле %1: празно").arg(position)
                                        : QStringLiteral("Поле %1: %2").arg(position).arg(cell()->text());
    case QAccessible::Description:
        return QStringLiteral("Поле %1 от 25 на въртележката; щракване го прави начало на следващата бележка")
            .arg(position);
    default:
        return QAccessibleWidget::text(kind);
    }
}

QAccessible::State AccessibleCell::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    return state;
}

QStringList AccessibleCell::actionNames() const { return {pressAction()}; }

void AccessibleCell::doAction(const QString &actionName)
{
    if (actionName != pressAction())
        QAccessibleWidget::doAction(actionName);
    else
        cell()->click();
}

} // namespace pimarok
