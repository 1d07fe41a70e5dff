// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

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
};

} // namespace pimarok
