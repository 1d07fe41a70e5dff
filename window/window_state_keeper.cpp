#include "window_state_keeper.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

WindowStateKeeper::WindowStateKeeper(QWidget *window)
    : QObject(window)
    , watchedWindow(window)
{
    window->installEventFilter(this);
}

WindowStateKeeper::~WindowStateKeeper() = default;

bool WindowStateKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == watchedWindow && event->type() == QEvent::ScreenChangeInternal)
        keepSizeOnNewScreen();
    if (watched == watchedWindow && event->type() == QEvent::WindowStateChange) {
        constexpr Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
        const Qt::WindowStates states = watchedWindow->windowState();
        // Leaving the state sends one more state change, without the refused
        // states, so this does not repeat.
        if (states & refused)
            watchedWindow->setWindowState(states & ~refused);
    }
    return QObject::eventFilter(watched, event);
}

// The window keeps its size in logical pixels on a screen of another scale.
// Qt 6.4 on X11 leaves the native window and its size hints at the old
// screen's pixels, which would cut the window off or pad it; sending the size
// and the hints again converts them at the new scale.
void WindowStateKeeper::keepSizeOnNewScreen()
{
    QWindow *window = watchedWindow->windowHandle();
    if (!window)
        return;
    const QSize size = watchedWindow->size();
    window->setMinimumSize(QSize());
    window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    window->resize(size);
    window->setMinimumSize(watchedWindow->minimumSize());
    window->setMaximumSize(watchedWindow->maximumSize());
}
