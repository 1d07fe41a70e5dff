// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "window_menu.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "xdg-shell-client-protocol.h"

#include <cstdint>

namespace pimarok {

// Fetches the window's Wayland objects from Qt and sends the menu request itself; if one of them
// is missing, it sends nothing and returns false. True means that the request was made, not that a
// menu opened.
bool showWindowMenu(QWindow *window, QPoint position)
{
    if (!window || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *toplevel = static_cast<xdg_toplevel *>(native->nativeResourceForWindow("xdg_toplevel", window));
    auto *seat = static_cast<wl_seat *>(native->nativeResourceForIntegration("wl_seat"));
    auto *display = static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display"));
    if (!toplevel || !seat || !display)
        return false;
    // The pointer carries the number itself, not an address, so it is converted and never
    // dereferenced.
    const auto serial
        = static_cast<std::uint32_t>(reinterpret_cast<quintptr>(native->nativeResourceForIntegration("serial")));
    xdg_toplevel_show_window_menu(toplevel, seat, serial, position.x(), position.y());
    // The request waits in the client's buffer until flushed.
    wl_display_flush(display);
    return true;
}

} // namespace pimarok
