// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "top_level.h"

#include "server_decoration.h"
#include "titled_frame.h"

#include <QGuiApplication>
#include <QWidget>

namespace pimarok {

std::unique_ptr<QWidget> makeTopLevel(QWidget *mainWindow)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        if (!ServerDecoration::offered())
            return std::make_unique<TitledFrame>(mainWindow);
        new ServerDecoration(mainWindow);
    }
    return std::unique_ptr<QWidget>(mainWindow);
}

} // namespace pimarok
