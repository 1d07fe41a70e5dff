// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QListWidget>

// Two faults of Qt's list view, measured on Qt 6.4.2 (Debian 12) and 6.8.2
// (Debian 13); tst_accessibility shows each of Qt's own list.
//
// A new current entry is reported as the focus also while the list does not
// have it: 6.4.2; 6.8.2 reports it only while the list has the focus.
#define PIMAROK_QT_REPORTS_UNFOCUSED_CURRENT_ENTRY (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))

// Given the focus, a list reports only itself, not its current entry: 6.4.2
// and 6.8.2. Compiled up to the newest Qt tried (cmake/QtVersions.cmake).
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

namespace pimarok {

// A list that tells screen readers which entry has the focus, and only then.
//
// Qt reports only the list itself when it gets the keyboard focus, and Qt 6.4
// offers no selection interface through AT-SPI (Qt 6.5 has one) in which
// Orca 43 would look for the entry, so Orca said the list and never where the
// next message starts. The current entry is reported after the list: Qt sends
// the list's focus event once the widget's own focus-in handling has
// returned, so the entry's event waits for the event loop's next turn.
//
// Qt 6.4 also reports every new current entry as the focus while the keyboard
// focus is elsewhere, when the program moves the selection; a screen reader
// would then say the entry and believe the focus had moved into the list.
// Without the focus, only the item view's own handling runs.
class FocusReportingList : public QListWidget
{
    Q_OBJECT

public:
    explicit FocusReportingList(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
#if PIMAROK_QT_REPORTS_UNFOCUSED_CURRENT_ENTRY
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
#endif

private:
    void reportCurrentEntry();
};

} // namespace pimarok

#endif
