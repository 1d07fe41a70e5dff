// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

class QWidget;

namespace pimarok {

// The top-level widget that shows `mainWindow` on this platform: on Wayland
// a frame round the main window (see TitledFrame) whose own title bar shows
// wherever the compositor draws no frame: where it offers none, and where it
// answers, at start or later, that the client draws its own (see
// ServerDecoration); elsewhere the main window itself,
// framed by the window manager. On Wayland the window keeps its fixed size
// where Qt would take another from the compositor (see ConfiguredSizeKeeper).
// Takes ownership of `mainWindow`, which is not yet shown. Asks the
// compositor before any window is shown.
std::unique_ptr<QWidget> makeTopLevel(QWidget *mainWindow);

} // namespace pimarok
