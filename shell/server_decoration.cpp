// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "server_decoration.h"

#if PIMAROK_QT_LEAVES_DECORATION_MODE_UNSET

#include "wayland_globals.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace pimarok {

namespace {

Q_LOGGING_CATEGORY(decorationLog, "pimarok.shell.decoration", QtWarningMsg)

wl_proxy *decorationManager()
{
    WaylandGlobals *globals = WaylandGlobals::instance();
    if (!globals)
        return nullptr;
    static wl_proxy *manager = [globals] {
        wl_proxy *bound = globals->bind(&zxdg_decoration_manager_v1_interface, 1);
        if (bound)
            globals->own(bound, [](wl_proxy *proxy) {
                zxdg_decoration_manager_v1_destroy(reinterpret_cast<zxdg_decoration_manager_v1 *>(proxy));
            });
        return bound;
    }();
    return manager;
}

} // namespace

bool ServerDecoration::offered()
{
    // Qt's other shells (wl-shell, ivi-shell) have no xdg_toplevel to decorate.
    const QByteArray shell = qgetenv("QT_WAYLAND_SHELL_INTEGRATION");
    if (!shell.isEmpty() && shell != "xdg-shell")
        return false;
    WaylandGlobals *globals = WaylandGlobals::instance();
    return globals && globals->offers(zxdg_decoration_manager_v1_interface.name);
}

ServerDecoration::ServerDecoration(QWidget *window)
    : QObject(window)
    , framedWindow(window)
{
    // Qt drops the frameless hint beside the title bar hints, which only X11
    // window managers read.
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The native window exists from here on, so that its showing can be watched.
    window->winId();
    QWindow *handle = window->windowHandle();
    handle->installEventFilter(this);
    // Qt destroys the xdg_toplevel as the window is hidden, right after this
    // signal, and its decoration object must go first.
    connect(handle, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            giveUp();
    });
}

ServerDecoration::~ServerDecoration() { giveUp(); }

bool ServerDecoration::eventFilter(QObject *watched, QEvent *event)
{
    // The first expose comes before the window's first buffer, which the
    // decoration object must precede.
    if (event->type() == QEvent::Expose && !decoration && static_cast<QWindow *>(watched)->isExposed())
        ask();
    return QObject::eventFilter(watched, event);
}

void ServerDecoration::ask()
{
    wl_proxy *manager = decorationManager();
    auto *toplevel = static_cast<xdg_toplevel *>(QGuiApplication::platformNativeInterface()->nativeResourceForWindow(
        "xdg_toplevel", framedWindow->windowHandle()));
    if (!manager || !toplevel)
        return;
    static const zxdg_toplevel_decoration_v1_listener listener = {&ServerDecoration::configure};
    decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(
        reinterpret_cast<zxdg_decoration_manager_v1 *>(manager), toplevel);
    if (!decoration)
        return;
    WaylandGlobals::instance()->own(reinterpret_cast<wl_proxy *>(decoration), [](wl_proxy *proxy) {
        zxdg_toplevel_decoration_v1_destroy(reinterpret_cast<zxdg_toplevel_decoration_v1 *>(proxy));
    });
    zxdg_toplevel_decoration_v1_add_listener(decoration, &listener, this);
    zxdg_toplevel_decoration_v1_set_mode(decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    // The compositor's first answer comes before the window's first buffer.
    asking = true;
    WaylandGlobals::instance()->roundtrip();
    asking = false;
    // Later answers come whenever the compositor changes its mind, with no
    // round trip of ours to fetch them: Qt's own queue, which Qt dispatches
    // on this thread as events arrive, takes them from here on.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(decoration), nullptr);
}

void ServerDecoration::giveUp()
{
    if (!decoration)
        return;
    if (WaylandGlobals *globals = WaylandGlobals::instance())
        globals->destroy(reinterpret_cast<wl_proxy *>(decoration));
    decoration = nullptr;
}

void ServerDecoration::configure(void *data, zxdg_toplevel_decoration_v1 *, std::uint32_t mode)
{
    // A compositor that offers the decorations may still answer with the
    // client-side mode by its own policy (cage does); any mode but the
    // server-side one leaves the frame to the program.
    const bool framedByCompositor = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE;
    qCDebug(decorationLog, "The compositor answered decoration mode %u.", mode);
    auto *self = static_cast<ServerDecoration *>(data);
    if (self->asking) {
        // Before the first frame, which is to show the answer.
        emit self->answered(framedByCompositor);
        return;
    }
    // A later answer comes in the midst of Qt's own dispatch, where the frame
    // is not to be resized; it is taken once that is done.
    QMetaObject::invokeMethod(
        self, [self, framedByCompositor] { emit self->answered(framedByCompositor); }, Qt::QueuedConnection);
}

} // namespace pimarok

#endif
