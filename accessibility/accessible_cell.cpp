#include "accessible_cell.h"

#include "accessible_main_window.h"
#include "cell_label.h"

AccessibleCell::AccessibleCell(CellLabel *cell)
    : QAccessibleWidget(cell, QAccessible::StaticText)
{ }

CellLabel *AccessibleCell::cell() const { return static_cast<CellLabel *>(widget()); }

QAccessibleInterface *AccessibleCell::parent() const
{
    QAccessibleInterface *window = QAccessibleWidget::parent();
    if (auto *frame = dynamic_cast<AccessibleMainWindow *>(window))
        return frame->row();
    return window;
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
