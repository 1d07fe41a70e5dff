// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include "qt_wayland_faults.h"
#include "window_keeper.h"

class QWidget;

#if PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE

#include <QPointer>
#include <QTimer>

class QScreen;

namespace pimarok {

class WaylandClientParts;

// Keeps a top-level window drawn at the scale of the Wayland output it is on
// when that output's scale changes while the program runs.
//
// Qt 6.4's Wayland plugin takes a window's buffer scale from its output only
// when it makes the platform window and when the window enters another
// output (QWaylandWindow::handleScreensChanged, which stops early while the
// output stays the same); a new wl_output.scale changes the screen alone, and
// the window goes on drawing at the old scale, blocky after 1 to 2. The
// keeper sees the screen's scale part from the window's (when the screen's
// geometry changes, or, where only the scale changes, as in GNOME's default
// layout, when OutputScaleWatch hears it) and makes the
// platform window anew, which takes the screen's scale as at a fresh start.
// That is the only way Qt 6.4 takes a new scale on the same output, and it
// maps the window anew: the compositor places it again. Qt 6.8 follows the
// output's scale by itself.
class BufferScaleKeeper final : public WindowKeeper
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BufferScaleKeeper)

public:
    // Watches `window`, a top-level widget, and is owned by it; hears the
    // outputs' scales through `parts` where there are any.
    BufferScaleKeeper(QWidget *window, WaylandClientParts *parts);
    ~BufferScaleKeeper() override;

    // Makes a keeper for `window` where Qt needs one.
    static void keepWhereNeeded(QWidget *window, WaylandClientParts *parts);

protected:
    void nativeWindowShown(QWindow *handle) override;

private:
    void watchScreen(QScreen *screen);
    void followScale();

    QPointer<QScreen> watchedScreen;
    bool following = false;
    QTimer newScaleLooks;
    int looksLeft = 0;
};

} // namespace pimarok

#endif
