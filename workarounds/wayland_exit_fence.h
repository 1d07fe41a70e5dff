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

// The fence before Qt's Wayland plugin exits, a round trip on Qt's own
// connection, is one of the Wayland client parts (wayland_client_parts.h):
// the program itself links no Wayland library.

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
