// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "qt_wayland_faults.h"

#if PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
#include <QObject>

class QWidget;
#endif

namespace pimarok {

// Qt's Wayland plugin can hang for ever at exit (see qt_wayland_faults.h). Its
// reader thread, when told to stop right after the main thread had prepared a
// read for it, stops without reading, and its second reader thread then waits
// in wl_display_read_events for a read that never comes. One round trip of the
// program's own, after the event loop's last turn, lets that read happen
// first: the round trip's answer can only be read once every prepared reader
// has read, and after it nothing prepares a read for Qt's thread again.
//
// Call it after the event loop has ended and the windows are gone, just before
// the application object goes. It waits at most `timeoutMilliseconds` for a
// compositor that does not answer (a busy machine's compositor may take a
// while; one that has gone is not waited for), and does nothing off Wayland.
void settleQtWaylandReadersBeforeExit(int timeoutMilliseconds = 2000);

#if PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE
// Hides a top-level window only while Qt has no frame callback of it in
// flight (see qt_wayland_faults.h). Qt 6.4's frame reader thread destroys an
// answered frame callback while hiding the window on the main thread may
// destroy the same callback, with no lock between them; a window hidden while
// the answer is being handled has the callback destroyed twice, and libwayland
// aborts in the reader thread. Qt 6.4 hands a window an update request only
// once its frame callback has been answered and destroyed, but the first may
// be owed to an answer older than the last commit, so the window is hidden on
// the second request, asked for after the first, its painting held meanwhile
// so that no new frame callback is asked for. A compositor that does not
// answer (the window not shown) is waited for half a second at most. The
// reader hands that answer on before it lets go of the window's frame lock,
// so the window may go only once the lock has been taken after it
// (PIMAROK_QT_USES_FRAME_LOCK_OF_GONE_WINDOW).
class FrameAnsweredHiding final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrameAnsweredHiding)

public:
    // On Wayland, makes `window`'s close wait for such a moment; owned by it.
    static void keepWhereNeeded(QWidget *window);
    // Hides `window` if it is still shown, at such a moment, for an exit that
    // did not close it (a quit from the session), and then waits until Qt's
    // frame reader has let go of it. Call it just before the window goes.
    // Runs the event loop.
    static void hide(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FrameAnsweredHiding(QWidget *window);
    void closeWhenAnswered();

    QWidget *const watchedWindow;
    bool waiting = false;
    bool closing = false;
};
#endif

} // namespace pimarok
