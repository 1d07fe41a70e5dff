// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "window_keeper.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace pimarok {

WindowKeeper::WindowKeeper(QWidget *window)
    : QObject(window)
    , watchedWindow(window)
{
    window->installEventFilter(this);
}

WindowKeeper::~WindowKeeper() = default;

void WindowKeeper::nativeWindowShown(QWindow *) { }

bool WindowKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedWindow && event->type() == QEvent::Show) {
        QWindow *handle = watchedWindow->windowHandle();
        // Showing the same native window again is not reported. The QPointer turns null when that
        // window is destroyed, so a new one is reported even if it reuses the old address.
        if (handle && handle != shownHandle) {
            shownHandle = handle;
            nativeWindowShown(handle);
        }
    }
    // Show is only observed, not consumed, so the widget still gets it.
    return QObject::eventFilter(watched, event);
}

} // namespace pimarok
