// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "top_level.h"

#include "configured_size_keeper.h"
#include "qt_wayland_faults.h"
#include "titled_frame.h"
#if defined(PIMAROK_WAYLAND_SHELL) && PIMAROK_QT_LEAVES_DECORATION_MODE_UNSET
#include "server_decoration.h"
#endif

#include <QGuiApplication>
#include <QWidget>

namespace pimarok {

namespace {

// The window as the compositor frames it or as the program's own frame holds it.
std::unique_ptr<QWidget> makeWaylandTopLevel(QWidget *mainWindow)
{
#if defined(PIMAROK_WAYLAND_SHELL) && PIMAROK_QT_LEAVES_DECORATION_MODE_UNSET
    if (ServerDecoration::offered()) {
        // Framed by the compositor until it answers otherwise.
        auto frame = std::make_unique<TitledFrame>(mainWindow, false);
        auto *decoration = new ServerDecoration(frame.get());
        QObject::connect(
            decoration, &ServerDecoration::answered, frame.get(),
            [frame = frame.get()](bool framedByCompositor) { frame->setTitleBarShown(!framedByCompositor); });
        return frame;
    }
#endif
    return std::make_unique<TitledFrame>(mainWindow);
}

} // namespace

std::unique_ptr<QWidget> makeTopLevel(QWidget *mainWindow)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::unique_ptr<QWidget> topLevel = makeWaylandTopLevel(mainWindow);
#if PIMAROK_QT_TAKES_UNBOUNDED_CONFIGURED_SIZE
        new ConfiguredSizeKeeper(topLevel.get());
#endif
        return topLevel;
    }
    return std::unique_ptr<QWidget>(mainWindow);
}

} // namespace pimarok
