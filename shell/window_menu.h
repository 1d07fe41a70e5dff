// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>

class QWindow;

namespace pimarok {

// Opens the compositor's own menu for `window` (xdg-shell's window menu), at
// `position` in the window, in answer to the input event being handled now.
// Qt 6.4 has no public call for it; the platform's native interface gives
// the toplevel, the seat and the serial of the last input event. False off
// Wayland or where the window has no toplevel.
#ifdef PIMAROK_WAYLAND_SHELL
bool showWindowMenu(QWindow *window, QPoint position);
#else
inline bool showWindowMenu(QWindow *, QPoint) { return false; }
#endif

} // namespace pimarok
