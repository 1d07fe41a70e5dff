// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>

class QWindow;

namespace pimarok {

// Opens the compositor's own menu for `window` (xdg-shell's window menu), at
// `position` in the window, in answer to the input event being handled now.
// Qt has no call for it (6.4.2, 6.8.2); Qt's Wayland objects give the
// toplevel, the seat and the serial of the last input event. False off
// Wayland or where the window has no toplevel.
#ifdef PIMAROK_WAYLAND_SHELL
bool showWindowMenu(QWindow *window, QPoint position);
#else
inline bool showWindowMenu(QWindow *, QPoint) { return false; }
#endif

} // namespace pimarok
