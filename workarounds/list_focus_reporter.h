// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

// Measured on Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13): without the report,
// neither tells screen readers which entry is current when the list gets the
// focus (tests/atspi: the list reports its current entry). Compiled up to the
// newest Qt tried (cmake/QtVersions.cmake); tst_accessibility shows whether Qt
// still reports only the list.
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

class QListWidget;

namespace pimarok {

// Tells screen readers which entry of a list is current when the list gets the
// keyboard focus, as Qt does when the current entry changes while the list has
// it. Qt reports only the list itself on focus, and Qt 6.4 offers no selection
// interface through AT-SPI (Qt 6.5 has one) in which Orca 43 would look for
// the entry, so Orca said the list and never where the next message starts.
//
// The entry is reported after the list: Qt sends the list's focus event once
// the widget's own focus-in handling has returned, so the entry's event waits
// for the event loop's next turn.
class ListFocusReporter final : public QObject
{
    Q_OBJECT

public:
    // Watches `list` from now on; once per list, however often called.
    static void attachTo(QListWidget *list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ListFocusReporter(QListWidget *list);
    void reportCurrentEntry();

    QListWidget *m_list;
};

} // namespace pimarok

#endif
