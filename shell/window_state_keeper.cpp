// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "window_state_keeper.h"

#include <QEvent>
#include <QWidget>

namespace pimarok {

// Filters the window's state changes and sets a refused state again without its maximised and
// full-screen bits. The same refused combination twice running is not asked about again, so a
// compositor that insists does not start an endless exchange.
WindowStateKeeper::WindowStateKeeper(QWidget *window)
    : QObject(window)
    , watchedWindow(window)
{
    window->installEventFilter(this);
}

WindowStateKeeper::~WindowStateKeeper() = default;

bool WindowStateKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the state sends one more state change, from the keeper itself.
    if (watched == watchedWindow && event->type() == QEvent::WindowStateChange && !leaving) {
        constexpr Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
        const Qt::WindowStates states = watchedWindow->windowState();
        if (!(states & refused)) {
            // Forgets the last request, so that a later maximise is refused afresh.
            askedToLeave = {};
        } else if ((states & refused) != askedToLeave) {
            askedToLeave = states & refused;
            leaving = true;
            // Minimised and maximised together become minimised alone.
            watchedWindow->setWindowState(states & ~refused);
            leaving = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pimarok
