// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "window_keeper.h"

#include <QPointer>

class QWidget;
class QWindow;

namespace pimarok {

// Keeps a window of fixed size out of the maximised and full-screen states.
// The window manager or compositor may put a window into either state at
// another program's request (or its own), whatever the window's hints say;
// this one would then grow and leave its controls pinned top left. The keeper
// asks at once for the state to be left again, and keeps a minimised state.
// It asks once: a compositor that insists (a kiosk's, which keeps its one
// window maximised) gets the same state back at every request, and asking
// again would never end. The window then keeps its fixed size inside what the
// compositor gives, until the state is left; a later request is answered anew.
class WindowStateKeeper final : public WindowKeeper
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowStateKeeper)

public:
    // Watches `window`, a top-level widget, and is owned by it.
    explicit WindowStateKeeper(QWidget *window);
    ~WindowStateKeeper() override;

protected:
    void nativeWindowShown(QWindow *handle) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Its native window, once it is shown.
    QPointer<QWindow> watchedHandle;
    // The refused states that the keeper last asked to leave, until a state
    // without them comes.
    Qt::WindowStates askedToLeave;
    bool leaving = false;
};

} // namespace pimarok
