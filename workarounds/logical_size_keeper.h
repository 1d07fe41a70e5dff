// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// Measured on Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13): without the keeper,
// a window moved from a screen of scale 1 to one of 1.5 on X11 keeps its old
// size in device pixels (the acceptance test `scaling`). Compiled up to the
// newest Qt tried (cmake/QtVersions.cmake).
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include "window_keeper.h"

class QWidget;

namespace pimarok {

// Keeps a fixed-size top-level window at its size in logical pixels when it
// moves to a screen of another scale.
//
// Qt on X11 leaves the native window and its size hints at the old
// screen's pixels after QWindow::screenChanged, which cuts the window off or
// pads it; sending the size and the hints again converts them at the new
// scale. Wayland and the other platforms follow the scale by themselves, so
// the keeper is only made on X11.
class LogicalSizeKeeper final : public WindowKeeper
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogicalSizeKeeper)

public:
    // Watches `window`, a top-level widget, and is owned by it.
    explicit LogicalSizeKeeper(QWidget *window);
    ~LogicalSizeKeeper() override;

    // Makes a keeper for `window` where Qt needs one.
    static void keepWhereNeeded(QWidget *window);

protected:
    void nativeWindowShown(QWindow *handle) override;

private:
    void resendSize();
};

} // namespace pimarok

#endif
