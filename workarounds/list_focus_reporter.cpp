// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "list_focus_reporter.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <QAccessible>
#include <QEvent>
#include <QListWidget>

namespace pimarok {

// Watches a list through an event filter and reports its current row as an accessibility focus
// event when the list gains focus. attachTo makes the reporter as a child of the list, and both it
// and the filter queue reportCurrentEntry.
ListFocusReporter::ListFocusReporter(QListWidget *list)
    : QObject(list)
    , m_list(list)
{
    setObjectName(QStringLiteral("ListFocusReporter"));
    list->installEventFilter(this);
}

void ListFocusReporter::attachTo(QListWidget *list)
{
    // The reporter is the list's own child, so finding one means an earlier call has attached it.
    if (!list || list->findChild<ListFocusReporter *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto *reporter = new ListFocusReporter(list);
    // The first question from a screen reader may come while the list has the focus already.
    if (list->hasFocus())
        QMetaObject::invokeMethod(reporter, &ListFocusReporter::reportCurrentEntry, Qt::QueuedConnection);
}

bool ListFocusReporter::eventFilter(QObject *watched, QEvent *event)
{
    // A filter runs before the list handles the event, so a direct call would report too early.
    if (watched == m_list && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &ListFocusReporter::reportCurrentEntry, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void ListFocusReporter::reportCurrentEntry()
{
    const int row = m_list->currentRow();
    // The focus may have left again before the queued call runs.
    if (!m_list->hasFocus() || row < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(m_list, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}

} // namespace pimarok

#endif
