// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

class QWidget;

namespace pimarok {

// The top-level widget that shows `mainWindow` on this platform: on Wayland a
// frame with the program's own title bar around it (see TitledFrame), and
// elsewhere the main window itself, framed by the window manager. Takes
// ownership of `mainWindow`, which is not yet shown.
std::unique_ptr<QWidget> makeTopLevel(QWidget *mainWindow);

} // namespace pimarok
