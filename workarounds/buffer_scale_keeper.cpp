// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "buffer_scale_keeper.h"

#if PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE

#include "wayland_client_parts.h"

#include <QGuiApplication>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace pimarok {

namespace {

// How often and how long Qt's screen is looked at for a scale that the
// compositor announced.
constexpr int NewScaleLookMs = 50;
constexpr int NewScaleLooks = 40;

} // namespace

BufferScaleKeeper::BufferScaleKeeper(QWidget *window, WaylandClientParts *parts)
    : WindowKeeper(window)
{
    // GNOME's default layout changes an output's scale alone, which Qt does
    // not report; Qt's screen takes the new scale when Qt has read it on its
    // own connection, soon after.
    newScaleLooks.setInterval(NewScaleLookMs);
    if (parts) {
        parts->watchOutputScales(this, [this] {
            looksLeft = NewScaleLooks;
            newScaleLooks.start();
        });
    }
    connect(&newScaleLooks, &QTimer::timeout, this, [this] {
        if (--looksLeft <= 0)
            newScaleLooks.stop();
        followScale();
    });
}

BufferScaleKeeper::~BufferScaleKeeper() = default;

void BufferScaleKeeper::keepWhereNeeded(QWidget *window, WaylandClientParts *parts)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new BufferScaleKeeper(window, parts);
}

void BufferScaleKeeper::nativeWindowShown(QWindow *handle)
{
    connect(handle, &QWindow::screenChanged, this, &BufferScaleKeeper::watchScreen);
    watchScreen(handle->screen());
}

void BufferScaleKeeper::watchScreen(QScreen *screen)
{
    if (watchedScreen)
        disconnect(watchedScreen, nullptr, this, nullptr);
    watchedScreen = screen;
    if (!screen)
        return;
    // A new scale comes with the output's other properties; its logical
    // geometry changes with it.
    const auto later = [this] {
        QTimer::singleShot(0, this, &BufferScaleKeeper::followScale);
    };
    connect(screen, &QScreen::geometryChanged, this, later);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, later);
}

void BufferScaleKeeper::followScale()
{
    QWindow *window = watchedWindow->windowHandle();
    if (following || !window || !watchedScreen || !watchedWindow->isVisible()
        || qFuzzyCompare(window->devicePixelRatio(), watchedScreen->devicePixelRatio()))
        return;
    newScaleLooks.stop();
    following = true;
    QWidget *focus = watchedWindow->focusWidget();
    watchedWindow->hide();
    window->destroy();
    // The style keeps pictures drawn at the old scale (the scroll bars'
    // arrows), which would be stretched.
    QPixmapCache::clear();
    watchedWindow->show();
    if (focus)
        focus->setFocus();
    following = false;
}

} // namespace pimarok

#endif
