// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "qt_wayland_faults.h"

#if defined(PIMAROK_TEXT_INPUT_RELEASE) && PIMAROK_QT_KEEPS_TEXT_INPUT_ON_FOR_EVERY_CONTROL

#include <QObject>
#include <QPointer>
#include <QWidget>

class QEvent;
class QWindow;

namespace pimarok {

// Turns Qt's Wayland text input off while a control that takes no input
// method has the focus, and on again when one that takes it has, so that the
// keys meant for a button or a list reach it and not the input method.
//
// Qt 6.8 turns its text input (version 3) on when the window gets the
// keyboard and leaves it on whatever control has the focus, so that the
// input method, which holds the keyboard while the text input is on, takes
// the space bar meant for a focused button. This sends the requests Qt's own
// calls for the focused control leave out, on Qt's own text input, and keeps
// Qt's count of its commits. Turned on again, a text input has forgotten what
// it was told: the state Qt last sent is first set to the control that took
// no input method, so that Qt then sends all of the box's anew.
//
// It lives in the Wayland module (see WaylandClientParts), which the
// program's window keepers are not built into: it watches its window itself.
class TextInputRelease final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextInputRelease)

public:
    // Watches `window`, a top-level widget, and is owned by it.
    explicit TextInputRelease(QWidget *window);
    ~TextInputRelease() override;

    // Makes one for `window` where Qt uses text-input version 3.
    static void keepWhereNeeded(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow(QObject *focus);

    QWidget *const watchedWindow;
    // The native window whose focus is followed, there from the first show.
    QPointer<QWindow> shownHandle;
    bool released = false;
};

} // namespace pimarok

#endif
