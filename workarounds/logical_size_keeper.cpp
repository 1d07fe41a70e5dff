// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "logical_size_keeper.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace pimarok {

// Gives a widget's native window its size and bounds again whenever it changes screen. It is made
// only on the xcb platform, and connects resendSize once nativeWindowShown receives the handle.
LogicalSizeKeeper::LogicalSizeKeeper(QWidget *window)
    : WindowKeeper(window)
{ }

LogicalSizeKeeper::~LogicalSizeKeeper() = default;

void LogicalSizeKeeper::keepWhereNeeded(QWidget *window)
{
    if (QGuiApplication::platformName() == u"xcb")
        new LogicalSizeKeeper(window);
}

void LogicalSizeKeeper::nativeWindowShown(QWindow *handle)
{
    connect(handle, &QWindow::screenChanged, this, &LogicalSizeKeeper::resendSize);
}

void LogicalSizeKeeper::resendSize()
{
    QWindow *window = watchedWindow->windowHandle();
    const QSize size = watchedWindow->size();
    // QWindow ignores a bound equal to the one it has, so both are opened first; restoring them
    // below then counts as a change.
    window->setMinimumSize(QSize());
    window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window->resize(size);
    window->setMinimumSize(watchedWindow->minimumSize());
    window->setMaximumSize(watchedWindow->maximumSize());
}

} // namespace pimarok

#endif
