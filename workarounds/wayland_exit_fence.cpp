// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "wayland_exit_fence.h"

#if PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <functional>
#include <utility>

namespace pimarok {

namespace {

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

} // namespace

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

} // namespace pimarok

#include "wayland_exit_fence.moc"

#endif
