// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "decoration_manager.h"

#include <QGuiApplication>

namespace pimarok {

DecorationManager *DecorationManager::of(QCoreApplication *application)
{
    // Qt's client extensions take the platform to be Wayland's, whatever it is.
    if (!application || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    auto *manager = application->findChild<DecorationManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (!manager)
        manager = new DecorationManager(application);
    return manager->isActive() ? manager : nullptr;
}

DecorationManager::DecorationManager(QCoreApplication *application)
    : QWaylandClientExtensionTemplate<DecorationManager>(1)
{
    setParent(application);
    // Qt's registry has heard every global before the application object was
    // made: the manager is bound here, at once, or the compositor offers none.
    initialize();
    connect(application, &QCoreApplication::aboutToQuit, this, &DecorationManager::release);
    qAddPostRoutine(&DecorationManager::releaseAll);
}

DecorationManager::~DecorationManager()
{
    // Once the application object is gone, so is Qt's connection, and with
    // it the manager's proxy.
    if (qGuiApp)
        release();
}

void DecorationManager::releaseAll()
{
    if (!qApp)
        return;
    const auto managers = qApp->findChildren<DecorationManager *>(QString(), Qt::FindDirectChildrenOnly);
    for (DecorationManager *manager : managers)
        manager->release();
}

void DecorationManager::release()
{
    // What was made through the manager stays; only the manager goes.
    if (isActive() && object())
        destroy();
}

} // namespace pimarok
