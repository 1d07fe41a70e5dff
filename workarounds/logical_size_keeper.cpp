// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "logical_size_keeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace pimarok {

LogicalSizeKeeper::LogicalSizeKeeper(QWidget *window)
    : QObject(window)
    , watchedWindow(window)
{
    window->installEventFilter(this);
}

LogicalSizeKeeper::~LogicalSizeKeeper() = default;

void LogicalSizeKeeper::keepWhereNeeded(QWidget *window)
{
    if (QGuiApplication::platformName() == u"xcb")
        new LogicalSizeKeeper(window);
}

// The native window exists from the first show on; its screen signal is
// followed from then.
bool LogicalSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (!connected && watched == watchedWindow && event->type() == QEvent::Show) {
        if (QWindow *window = watchedWindow->windowHandle()) {
            connected = true;
            connect(window, &QWindow::screenChanged, this, &LogicalSizeKeeper::resendSize);
        }
    }
    return QObject::eventFilter(watched, event);
}

void LogicalSizeKeeper::resendSize()
{
    QWindow *window = watchedWindow->windowHandle();
    const QSize size = watchedWindow->size();
    window->setMinimumSize(QSize());
    window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window->resize(size);
    window->setMinimumSize(watchedWindow->minimumSize());
    window->setMaximumSize(watchedWindow->maximumSize());
}

} // namespace pimarok
