// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "window_menu.h"

#include "wayland_module.h"

namespace pimarok {

bool showWindowMenu(QWindow *window, QPoint position)
{
    WaylandModule *module = window ? waylandModule() : nullptr;
    return module && module->showWindowMenu(window, position);
}

} // namespace pimarok
