// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QString>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

class QWidget;

namespace pimarok {

// Qt 6.4's IBus module keeps a composition that its engine hides rather than
// empties (IBus's pinyin engine does so on Escape): the box is told that the
// composition is gone, and the module commits it all the same when the focus
// moves on, so that what the user cancelled goes into the box. Measured with
// Qt 6.4.2 on Debian 12; Qt 6.8.2 on Debian 13 forgets a hidden composition.
//
// This drops a commit into `box` that brings back the very composition the
// box last saw emptied without a commit, once the user has pressed a key or
// a button since (the press that moves the focus). An engine that empties
// its composition and then commits it does both at once, with no press
// between, and its commit goes in. It watches the whole application, since
// the press that takes the focus goes to another control.
class HiddenCompositionFilter final : public QObject
{
    Q_OBJECT

public:
    explicit HiddenCompositionFilter(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_box;
    QString m_shown;     // the composition the box shows now
    QString m_cancelled; // the one it last saw emptied without a commit
    bool m_pressedSince = false;
};

} // namespace pimarok

#endif
