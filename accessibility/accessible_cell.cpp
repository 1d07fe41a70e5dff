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
