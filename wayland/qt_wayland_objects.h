// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>

class QWindow;
struct wl_display;
struct wl_seat;
struct xdg_toplevel;

namespace pimarok {

// Qt's own Wayland objects, through which the program's requests go. Each is
// nullptr (or 0) off Wayland, before the application object and after it.
wl_display *qtWaylandDisplay();
// The seat of the input event handled last, and that event's serial.
wl_seat *qtLastInputSeat();
std::uint32_t qtLastInputSerial();
// The toplevel role of `window`'s surface; nullptr while it has none.
xdg_toplevel *qtXdgToplevel(QWindow *window);

} // namespace pimarok
