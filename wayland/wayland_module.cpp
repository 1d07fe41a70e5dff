// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "wayland_module.h"

#include "wayland_module_log.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>

namespace pimarok {

WaylandModule *waylandModule()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    // Beside the program in the build tree; where it is installed, in the
    // program's own folder under the libraries'.
    const QString program = QCoreApplication::applicationDirPath() + u'/';
    const QString paths[]
        = {program + QLatin1String(PIMAROK_WAYLAND_MODULE),
           program + QLatin1String(PIMAROK_WAYLAND_MODULE_DIR) + u'/' + QLatin1String(PIMAROK_WAYLAND_MODULE)};
    for (const QString &path : paths) {
        if (!QFile::exists(path))
            continue;
        // QLibrary keeps the module loaded to the end of the process.
        using Entry = WaylandModule *(*)();
        if (auto entry = reinterpret_cast<Entry>(QLibrary::resolve(path, "pimarok_wayland_module")))
            return entry();
        qCWarning(moduleLog, "The Wayland module %s could not be loaded.", qUtf8Printable(path));
        return nullptr;
    }
    qCWarning(moduleLog, "The Wayland module %s was not found.", PIMAROK_WAYLAND_MODULE);
    return nullptr;
}

WaylandClientParts *waylandWorkaroundParts()
{
    WaylandModule *module = waylandModule();
    return module ? module->workaroundParts() : nullptr;
}

} // namespace pimarok
