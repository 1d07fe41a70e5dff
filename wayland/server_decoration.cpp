// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "server_decoration.h"

#include "wayland_module.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace pimarok {

bool ServerDecoration::offered()
{
    // Qt's other shells (wl-shell, ivi-shell) have no xdg_toplevel to decorate.
    const QByteArray shell = qgetenv("QT_WAYLAND_SHELL_INTEGRATION");
    if (!shell.isEmpty() && shell != "xdg-shell")
        return false;
    WaylandModule *module = waylandModule();
    return module && module->decorationOffered();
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
    // At quit as well, while Qt still dispatches the compositor's events:
    // the window itself may go only after the event loop has ended.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ServerDecoration::giveUp);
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
    WaylandModule *module = waylandModule();
    if (!module)
        return;
    // The compositor's first answer comes before the window's first buffer.
    asking = true;
    decoration
        = module->decorate(framedWindow->windowHandle(), [this](bool framedByCompositor) { take(framedByCompositor); });
    asking = false;
}

void ServerDecoration::giveUp() { decoration.reset(); }

void ServerDecoration::take(bool framedByCompositor)
{
    if (asking) {
        // Before the first frame, which is to show the answer.
        emit answered(framedByCompositor);
        return;
    }
    // A later answer comes in the midst of Qt's own dispatch, where the frame
    // is not to be resized; it is taken once that is done.
    QMetaObject::invokeMethod(
        this, [this, framedByCompositor] { emit answered(framedByCompositor); }, Qt::QueuedConnection);
}

} // namespace pimarok
