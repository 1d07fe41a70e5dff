// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "qt_wayland_objects.h"

#include <QGuiApplication>
#include <QWindow>

// Qt's native interfaces for Wayland, the application's and the window's,
// exist from Qt 6.8 on among the versions measured (6.8.2 on Debian 13;
// 6.4.2 on Debian 12 has neither). Before them, the platform's native
// interface names its resources by string.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qplatformwindow_p.h>
#else
#include <qpa/qplatformnativeinterface.h>
#endif

namespace pimarok {

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The lookup itself yields nullptr when the running platform is not Wayland, so only a missing
// application object needs a test of its own.
QNativeInterface::QWaylandApplication *waylandApplication()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>() : nullptr;
}
#else
QPlatformNativeInterface *waylandNativeInterface()
{
    // Other platforms have a native interface too, so its presence proves nothing; the name
    // decides. The prefix match lets "wayland-egl" through as well as "wayland", while "xcb" ends
    // here.
    if (!qGuiApp || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    return QGuiApplication::platformNativeInterface();
}

// The result is untyped: each caller must cast it to the type that belongs to the name it passed.
// nullptr also stands for "no Wayland".
void *integrationResource(const char *name)
{
    QPlatformNativeInterface *native = waylandNativeInterface();
    return native ? native->nativeResourceForIntegration(name) : nullptr;
}
#endif

} // namespace

wl_display *qtWaylandDisplay()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QNativeInterface::QWaylandApplication *application = waylandApplication();
    return application ? application->display() : nullptr;
#else
    return static_cast<wl_display *>(integrationResource("wl_display"));
#endif
}

wl_seat *qtLastInputSeat()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QNativeInterface::QWaylandApplication *application = waylandApplication();
    return application ? application->lastInputSeat() : nullptr;
#else
    return static_cast<wl_seat *>(integrationResource("wl_seat"));
#endif
}

std::uint32_t qtLastInputSerial()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QNativeInterface::QWaylandApplication *application = waylandApplication();
    return application ? application->lastInputSerial() : 0;
#else
    // The serial is the pointer's own value, not something it points to, so it must never be
    // dereferenced: a pointer of value 0x2A is serial 42, and nullptr becomes 0. The step through
    // quintptr is needed because a 64-bit pointer cannot be cast straight to 32 bits.
    return static_cast<std::uint32_t>(reinterpret_cast<quintptr>(integrationResource("serial")));
#endif
}

xdg_toplevel *qtXdgToplevel(QWindow *window)
{
    if (!window)
        return nullptr;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Off Wayland the function ends here, before the window is asked for a Wayland interface.
    if (!waylandApplication())
        return nullptr;
    auto *platformWindow = window->nativeInterface<QNativeInterface::Private::QWaylandWindow>();
    // A window whose native window is not yet created has no such interface.
    return platformWindow ? platformWindow->surfaceRole<xdg_toplevel>() : nullptr;
#else
    QPlatformNativeInterface *native = waylandNativeInterface();
    return native ? static_cast<xdg_toplevel *>(native->nativeResourceForWindow("xdg_toplevel", window)) : nullptr;
#endif
}

} // namespace pimarok
