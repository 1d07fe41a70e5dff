// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "top_level.h"

#include "titled_frame.h"
#ifdef PIMAROK_WAYLAND_SHELL
#include "server_decoration.h"
#endif

#include <QGuiApplication>
#include <QWidget>

namespace pimarok {

// Chooses the frame by platform and returns the owner of the whole: either `mainWindow` itself or
// a TitledFrame around it.
std::unique_ptr<QWidget> makeTopLevel(QWidget *mainWindow)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
#ifdef PIMAROK_WAYLAND_SHELL
        if (ServerDecoration::offered()) {
            new ServerDecoration(mainWindow);
            return std::unique_ptr<QWidget>(mainWindow);
        }
#endif
        // The frame's constructor makes `mainWindow` its child, so deleting the frame deletes
        // both.
        return std::make_unique<TitledFrame>(mainWindow);
    }
    return std::unique_ptr<QWidget>(mainWindow);
}

} // namespace pimarok
