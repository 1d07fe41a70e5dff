// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include "qwayland-xdg-decoration-unstable-v1.h"

#include <QtWaylandClient/QWaylandClientExtensionTemplate>

class QCoreApplication;

namespace pimarok {

// The compositor's xdg-decoration manager, bound once for the application on
// Qt's own registry, and destroyed while Qt's connection is still open: at
// quit, or at the latest as the application object begins to go (its post
// routines run before its platform closes the connection). It is the
// application object's child, so that no pointer to it outlives it.
class DecorationManager final : public QWaylandClientExtensionTemplate<DecorationManager>,
                                public QtWayland::zxdg_decoration_manager_v1
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DecorationManager)

public:
    // The application's manager; nullptr off Wayland and where the compositor
    // offers none.
    static DecorationManager *of(QCoreApplication *application);

    ~DecorationManager() override;

private:
    explicit DecorationManager(QCoreApplication *application);
    void release();
    static void releaseAll();
};

} // namespace pimarok
