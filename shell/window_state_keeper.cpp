// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "window_state_keeper.h"

#include <QEvent>
#include <QWidget>

namespace pimarok {

WindowStateKeeper::WindowStateKeeper(QWidget *window)
    : QObject(window)
    , watchedWindow(window)
{
    window->installEventFilter(this);
}

WindowStateKeeper::~WindowStateKeeper() = default;

bool WindowStateKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedWindow && event->type() == QEvent::WindowStateChange) {
        constexpr Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
        const Qt::WindowStates states = watchedWindow->windowState();
        // Leaving the state sends one more state change, without the refused
        // states, so this does not repeat.
        if (states & refused)
            watchedWindow->setWindowState(states & ~refused);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pimarok
