// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QWidget;

namespace pimarok {

// Keeps a window of fixed size out of the maximised and full-screen states.
// The window manager or compositor may put a window into either state at
// another program's request (or its own), whatever the window's hints say;
// this one would then grow and leave its controls pinned top left. The keeper
// asks at once for the state to be left again, and keeps a minimised state.
class WindowStateKeeper final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowStateKeeper)

public:
    // Watches `window`, a top-level widget, and is owned by it.
    explicit WindowStateKeeper(QWidget *window);
    ~WindowStateKeeper() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *const watchedWindow;
};

} // namespace pimarok
