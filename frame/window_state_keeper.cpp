// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "window_state_keeper.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace pimarok {

namespace {

constexpr Qt::WindowStates Refused = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

WindowStateKeeper::WindowStateKeeper(QWidget *window)
    : WindowKeeper(window)
{ }

WindowStateKeeper::~WindowStateKeeper() = default;

// The native window hears every state the window system reports, also the one
// that grants the keeper's request, which the widget, already in that state,
// does not hear.
void WindowStateKeeper::nativeWindowShown(QWindow *handle)
{
    watchedHandle = handle;
    handle->installEventFilter(this);
}

bool WindowStateKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedHandle && event->type() == QEvent::WindowStateChange && !leaving
        && !(watchedHandle->windowStates() & Refused))
        askedToLeave = {};
    // A state kept because the compositor insisted is not the window's own:
    // shown again, the window would ask for it.
    if (watched == watchedWindow && event->type() == QEvent::Hide && (watchedWindow->windowState() & Refused)) {
        leaving = true;
        watchedWindow->setWindowState(watchedWindow->windowState() & ~Refused);
        leaving = false;
        askedToLeave = {};
    }
    // Leaving the state sends one more state change, from the keeper itself.
    if (watched == watchedWindow && event->type() == QEvent::WindowStateChange && !leaving) {
        const Qt::WindowStates states = watchedWindow->windowState();
        if (!(states & Refused)) {
            askedToLeave = {};
        } else if ((states & Refused) != askedToLeave) {
            askedToLeave = states & Refused;
            leaving = true;
            watchedWindow->setWindowState(states & ~Refused);
            leaving = false;
        }
    }
    return WindowKeeper::eventFilter(watched, event);
}

} // namespace pimarok
