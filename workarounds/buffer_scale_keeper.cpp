// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "buffer_scale_keeper.h"

#if PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE

#include <QGuiApplication>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace pimarok {

BufferScaleKeeper::BufferScaleKeeper(QWidget *window)
    : WindowKeeper(window)
{ }

BufferScaleKeeper::~BufferScaleKeeper() = default;

void BufferScaleKeeper::keepWhereNeeded(QWidget *window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new BufferScaleKeeper(window);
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
