// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "wayland_exit_fence.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <poll.h>

#if PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <functional>
#include <utility>
#endif

#include <cerrno>
#include <cstdint>

namespace pimarok {

namespace {

wl_display *qtConnection()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")) : nullptr;
}

// wl_display_roundtrip_queue with a deadline: the compositor's answer to a
// sync request, read alongside Qt's own readers, on a queue of our own so that
// no event of Qt's is handed out here.
void roundTrip(wl_display *display, wl_event_queue *queue, QDeadlineTimer deadline)
{
    auto *onQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    if (!onQueue)
        return;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(onQueue), queue);
    bool answered = false;
    static const wl_callback_listener listener = {[](void *data, wl_callback *, std::uint32_t) {
        *static_cast<bool *>(data) = true;
    }};
    wl_callback *sync = wl_display_sync(onQueue);
    wl_proxy_wrapper_destroy(onQueue);
    if (!sync)
        return;
    wl_callback_add_listener(sync, &listener, &answered);
    while (!answered && !deadline.hasExpired()) {
        if (wl_display_prepare_read_queue(display, queue) != 0) {
            if (wl_display_dispatch_queue_pending(display, queue) < 0)
                break;
            continue;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            break;
        }
        pollfd readable = {wl_display_get_fd(display), POLLIN, 0};
        const int remaining = static_cast<int>(deadline.remainingTime());
        if (poll(&readable, 1, remaining) <= 0 || !(readable.revents & POLLIN)) {
            wl_display_cancel_read(display);
            if (readable.revents & (POLLERR | POLLHUP))
                break;
            continue;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_queue_pending(display, queue) < 0)
            break;
    }
    wl_callback_destroy(sync);
}

#if PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
// How long a compositor may take to answer the last frame before the window
// is hidden all the same: a frame or two on a busy machine.
constexpr int frameAnswerMilliseconds = 500;

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Runs `then` once Qt has handed `window` a second update request, asked for
// after the first, or after the timeout. Qt 6.4 hands one over only while no
// frame callback is in flight, but the first may be the late delivery of a
// callback answered before the last commit asked for a new one: the second
// comes only once that one is answered too. The requests are taken here: a
// repaint would ask for a new frame.
class FrameAnswerWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameAnswerWatch)

public:
    FrameAnswerWatch(QWindow *window, std::function<void()> then)
        : QObject(window)
        , watchedWindow(window)
        , whenAnswered(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(frameAnswerMilliseconds, this, &FrameAnswerWatch::answered);
        window->requestUpdate();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != watchedWindow || event->type() != QEvent::UpdateRequest)
            return false;
        if (++requests < 2)
            watchedWindow->requestUpdate();
        else
            answered();
        return true;
    }

private:
    void answered()
    {
        if (!whenAnswered)
            return;
        watchedWindow->removeEventFilter(this);
        auto run = std::exchange(whenAnswered, nullptr);
        deleteLater();
        run();
    }

    QWindow *const watchedWindow;
    std::function<void()> whenAnswered;
    int requests = 0;
};

#if PIMAROK_QT_USES_FRAME_LOCK_OF_GONE_WINDOW
// Qt 6.4's frame reader thread hands the last answer on (the window's update
// request) while it still holds the window's frame lock, which it releases
// only after that; a window destroyed in between has its lock used after it
// is gone ("QWaitCondition::wakeAll(): mutex lock failure"). The platform
// window's requestUpdate takes that lock first, so it returns only after the
// reader has let go of the window. Once the window is hidden, the request
// asks for no frame.
void waitForFrameReader(QWindow *window)
{
    QPlatformWindow *platformWindow = window ? window->handle() : nullptr;
    if (!platformWindow)
        return;
    // QWindow passes a request on only where none is pending.
    if (platformWindow->hasPendingUpdateRequest())
        platformWindow->requestUpdate();
    else
        window->requestUpdate();
}
#endif
#endif

} // namespace

#if PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
FrameAnsweredHiding::FrameAnsweredHiding(QWidget *window)
    : QObject(window)
    , watchedWindow(window)
{
    window->installEventFilter(this);
}

void FrameAnsweredHiding::keepWhereNeeded(QWidget *window)
{
    if (onWayland())
        new FrameAnsweredHiding(window);
}

bool FrameAnsweredHiding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != watchedWindow || event->type() != QEvent::Close || closing || !watchedWindow->isVisible()
        || !watchedWindow->windowHandle())
        return false;
    event->ignore();
    if (!waiting)
        closeWhenAnswered();
    return true;
}

void FrameAnsweredHiding::closeWhenAnswered()
{
    waiting = true;
    watchedWindow->setUpdatesEnabled(false);
    new FrameAnswerWatch(watchedWindow->windowHandle(), [this] {
        waiting = false;
        closing = true;
        watchedWindow->close();
        closing = false;
        watchedWindow->setUpdatesEnabled(true);
    });
}

void FrameAnsweredHiding::hide(QWidget *window)
{
    if (!onWayland() || !window->windowHandle())
        return;
    if (!window->isVisible()) {
#if PIMAROK_QT_USES_FRAME_LOCK_OF_GONE_WINDOW
        waitForFrameReader(window->windowHandle());
#endif
        return;
    }
    window->setUpdatesEnabled(false);
    QEventLoop loop;
    bool hidden = false;
    new FrameAnswerWatch(window->windowHandle(), [&] {
        window->hide();
        hidden = true;
        loop.quit();
    });
    if (!hidden)
        loop.exec();
    window->setUpdatesEnabled(true);
#if PIMAROK_QT_USES_FRAME_LOCK_OF_GONE_WINDOW
    waitForFrameReader(window->windowHandle());
#endif
}
#endif

void settleQtWaylandReadersBeforeExit(int timeoutMilliseconds)
{
    wl_display *display = qtConnection();
    if (!display || wl_display_get_error(display))
        return;
    wl_event_queue *queue = wl_display_create_queue(display);
    if (!queue)
        return;
    roundTrip(display, queue, QDeadlineTimer(timeoutMilliseconds));
    wl_event_queue_destroy(queue);
}

} // namespace pimarok

#if PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
#include "wayland_exit_fence.moc"
#endif
