// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

class QWidget;

namespace pimarok {

// The top-level widget that shows `mainWindow` on this platform: on Wayland
// the main window itself in the compositor's frame where the compositor
// offers one (see ServerDecoration), else a frame with the program's own
// title bar around it (see TitledFrame); elsewhere the main window itself,
// framed by the window manager. On Wayland the window keeps its fixed size
// where Qt would take another from the compositor (see ConfiguredSizeKeeper).
// Takes ownership of `mainWindow`, which is not yet shown. Asks the
// compositor before any window is shown.
std::unique_ptr<QWidget> makeTopLevel(QWidget *mainWindow);

} // namespace pimarok
