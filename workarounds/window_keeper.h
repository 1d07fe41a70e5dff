// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QWindow;

namespace pimarok {

// What every keeper of a top-level window shares: it watches one window's
// events, is owned by the window, and may follow the window's native window,
// which exists from the window's first show on.
class WindowKeeper : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowKeeper)

public:
    ~WindowKeeper() override;

protected:
    // Watches `window`, a top-level widget, and is owned by it.
    explicit WindowKeeper(QWidget *window);

    // When the window is first shown with a native window, with that one.
    virtual void nativeWindowShown(QWindow *handle);

    // Subclasses that watch more events hand each on to this one.
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *const watchedWindow;

private:
    QPointer<QWindow> shownHandle;
};

} // namespace pimarok
