// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "focus_reporting_list.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <QAccessible>

namespace pimarok {

// Reports a list's current row as an accessibility focus event, queued when the list gains focus
// so that it follows the list's own. On older Qt, a change of current entry is kept quiet while
// the list lacks focus.
FocusReportingList::FocusReportingList(QWidget *parent)
    : QListWidget(parent)
{ }

void FocusReportingList::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    QMetaObject::invokeMethod(this, &FocusReportingList::reportCurrentEntry, Qt::QueuedConnection);
}

#if PIMAROK_QT_REPORTS_UNFOCUSED_CURRENT_ENTRY
void FocusReportingList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (hasFocus())
        QListWidget::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous); // NOLINT(bugprone-parent-virtual-call)
}
#endif

void FocusReportingList::reportCurrentEntry()
{
    const int row = currentRow();
    // Checked when the queued call runs, as the focus may have moved on since. An empty list has
    // row -1.
    if (!hasFocus() || row < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}

} // namespace pimarok

#endif
