// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "synthetic_configure_guard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace pimarok {

namespace {

// The top level of the program's own with this X window, if it has one.
QWindow *topLevelWithId(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        // The handle is checked first because winId() would create a native window for a QWindow
        // that has none yet.
        if (window->handle() && window->winId() == id)
            return window;
    }
    return nullptr;
}

} // namespace

void SyntheticConfigureGuard::installWhereNeeded()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Static because the application does not own its native event filters; the guard has to
    // outlive every event delivered to it. The application object must exist before this runs.
    static SyntheticConfigureGuard guard;
    QCoreApplication::instance()->installNativeEventFilter(&guard);
}

bool SyntheticConfigureGuard::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    // The high bit marks an event that a client sent with SendEvent.
    constexpr uint8_t sentByClient = 0x80;
    // The whole byte is compared, so the server's own ConfigureNotify, 22 without the high bit,
    // goes on to Qt untouched, while 150 (128 + 22) is checked below.
    if (event->response_type != (sentByClient | XCB_CONFIGURE_NOTIFY))
        return false;
    auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
    QWindow *window = topLevelWithId(configure->window);
    if (!window)
        return false;
    // The platform window's geometry is in native pixels, as the event's is; QWindow's own would
    // be divided by the scale factor.
    const QSize size = window->handle()->geometry().size();
    if (configure->width != size.width() || configure->height != size.height())
        return true;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    const xcb_screen_t *screen = connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!screen)
        return true;
    // Waits for the server's answer: the window's own origin (0, 0) in root coordinates.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> where(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, configure->window, screen->root, 0, 0), nullptr),
        &std::free);
    if (!where)
        return true;
    // Rewritten in place, so that Qt reads the corrected event once false lets it through: a
    // claimed x of 5000 becomes 120 if the window is there.
    configure->x = where->dst_x;
    configure->y = where->dst_y;
    return false;
}

} // namespace pimarok
