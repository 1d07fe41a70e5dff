// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "qt_wayland_faults.h"
#include "window_keeper.h"

#if PIMAROK_QT_TAKES_UNBOUNDED_CONFIGURED_SIZE

class QWidget;

namespace pimarok {

// Keeps a top-level window of fixed size at that size when the Wayland
// compositor configures another.
//
// Qt 6.8 takes the size of every configure as it comes, beyond the window's
// least and greatest size: in sway's tile the window fills the tile and
// leaves its controls pinned top left, and KWin 6, which sizes the frame
// round the window from the window's least size, has the window lose the
// height of its own frame. The size of a tiled or floating window is the
// client's to choose (only maximised and full-screen ones must take it), so
// the keeper asks for the fixed size again, as Qt 6.4 does by itself.
class ConfiguredSizeKeeper final : public WindowKeeper
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfiguredSizeKeeper)

public:
    // Watches `window`, a top-level widget, and is owned by it.
    explicit ConfiguredSizeKeeper(QWidget *window);
    ~ConfiguredSizeKeeper() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool restoring = false;
};

} // namespace pimarok

#endif
