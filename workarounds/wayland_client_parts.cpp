// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "wayland_client_parts.h"

#if PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE
#include "output_scale_watch.h"
#endif

#if defined(PIMAROK_TEXT_INPUT_RELEASE) && PIMAROK_QT_KEEPS_TEXT_INPUT_ON_FOR_EVERY_CONTROL
#include "text_input_release.h"
#endif

#if PIMAROK_QT_CAN_HANG_AT_WAYLAND_EXIT
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <poll.h>

#include <cerrno>
#include <cstdint>
#endif

#include <utility>

namespace pimarok {

namespace {

#if PIMAROK_QT_CAN_HANG_AT_WAYLAND_EXIT
// How long a compositor may take to answer the round trip before exit.
constexpr int settleMilliseconds = 2000;

// Platform names such as "wayland-egl" match as well as plain "wayland"; on any other platform the
// result is null, and settleQtReadersBeforeExit then does nothing.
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
    // The queue is set on a wrapper, not on Qt's display object, which keeps its own. The callback
    // made through the wrapper is on `queue` from its creation, so its answer cannot land on
    // another queue first.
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
        // A non-zero result means `queue` still holds undispatched events and no read was
        // prepared: they are dispatched first, and the loop tries again. Once it returns 0, each
        // way on must read or cancel, or other threads in wl_display_read_events would wait for
        // this one.
        if (wl_display_prepare_read_queue(display, queue) != 0) {
            if (wl_display_dispatch_queue_pending(display, queue) < 0)
                break;
            continue;
        }
        // EAGAIN means the socket's buffer is full, not that the connection failed; the next turn
        // flushes again.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            break;
        }
        pollfd readable = {wl_display_get_fd(display), POLLIN, 0};
        // Taken anew each turn, so that other traffic does not extend the wait: if Qt's events
        // wake the poll after 300 of 2000 ms, about 1700 are left.
        const int remaining = static_cast<int>(deadline.remainingTime());
        // A timeout or an interrupting signal leaves `revents` at 0, so the loop goes back to
        // check the deadline.
        if (poll(&readable, 1, remaining) <= 0 || !(readable.revents & POLLIN)) {
            wl_display_cancel_read(display);
            if (readable.revents & (POLLERR | POLLHUP))
                break;
            continue;
        }
        // Reading sorts events into the queues they belong to, Qt's included, but only those on
        // `queue` are dispatched here.
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_queue_pending(display, queue) < 0)
            break;
    }
    // Also reached without an answer: the listener's data points at the local `answered`, so the
    // callback must not outlive this call, nor the queue that the caller destroys next.
    wl_callback_destroy(sync);
}
#endif

class Parts final : public WaylandClientParts
{
    Q_DISABLE_COPY_MOVE(Parts)

public:
    Parts() = default;
    ~Parts() = default;

#if PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE
    QObject *watchOutputScales(QObject *parent, std::function<void()> changed) override
    {
        auto *watch = new OutputScaleWatch(parent);
        QObject::connect(watch, &OutputScaleWatch::scaleChanged, watch, std::move(changed));
        return watch;
    }
#endif

#if PIMAROK_QT_KEEPS_TEXT_INPUT_ON_FOR_EVERY_CONTROL
    void releaseTextInputWhereNeeded([[maybe_unused]] QWidget *window) override
    {
#ifdef PIMAROK_TEXT_INPUT_RELEASE
        TextInputRelease::keepWhereNeeded(window);
#endif
    }
#endif

#if PIMAROK_QT_CAN_HANG_AT_WAYLAND_EXIT
    void settleQtReadersBeforeExit() override
    {
        wl_display *display = qtConnection();
        if (!display || wl_display_get_error(display))
            return;
        wl_event_queue *queue = wl_display_create_queue(display);
        if (!queue)
            return;
        roundTrip(display, queue, QDeadlineTimer(settleMilliseconds));
        wl_event_queue_destroy(queue);
    }
#endif
};

} // namespace

WaylandClientParts *waylandClientParts()
{
    // Keeps no Wayland object itself: each watch is its parent's.
    static Parts parts;
    return &parts;
}

} // namespace pimarok
