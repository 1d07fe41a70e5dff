// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QPointer>
#include <QWidget>

namespace pimarok {

// Says a short text through the screen reader, and shows nothing on screen.
//
// Qt 6.8 and later have an announcement event for this. Qt 6.4 has none; there
// the notice is an object with the role of a notification, without size or
// paint, that appears with the text as its name: Orca speaks a notification
// the moment it appears, while a changed name or description of an object that
// stays is not spoken.
class SpokenNotice final : public QWidget
{
    Q_OBJECT

public:
    explicit SpokenNotice(QWidget *window);

    void announce(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
private:
    struct Second
    {
    };
    SpokenNotice(QWidget *window, Second);
    void appearWith(const QString &text);

    // Qt 6.4's name change reaches a client without the name (measured with
    // Qt 6.4.2 on Debian 12; Qt 6.8.2 on Debian 13 has the announcement
    // event): the client reads a notice's name when it comes to the event,
    // so two announcements of one turn of the event loop (a commit cut as a
    // click takes the focus, then the click's placement) were both read as
    // the second. They take turns between two notices, so that each of the
    // two keeps its own name.
    QPointer<SpokenNotice> m_second;
    bool m_secondNext = false;
#endif
};

} // namespace pimarok
