// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// The faults of Qt's Wayland plugin that the shell works around, each with
// the Qt versions that have it, as measured on Qt 6.4.2 (Debian 12) and 6.8.2
// (Debian 13) under sway, KWin and weston. Every workaround and every place
// that uses one is compiled under its fault's name alone, so that a Qt that
// mends a fault drops its workaround here. The desktop tests run a plain Qt
// window beside the program to show that Qt still has each fault named here.

// Qt asks for no decoration mode: it makes a decoration object for each
// window with a frame and asks for no mode, leaving the frame to the
// compositor's choice, and a window may have one decoration object only (see
// ServerDecoration). 6.4.2 and 6.8.2 alike; no Qt is known to mend it, so the
// workaround is compiled for every Qt until the plain window's test shows one.
#define PIMAROK_QT_LEAVES_DECORATION_MODE_UNSET (QT_VERSION >= QT_VERSION_CHECK(6, 4, 0))

// A new scale of the output a window is on leaves the window drawn at the
// old one (see BufferScaleKeeper). 6.4.2; 6.8.2 follows the output's scale
// (wp_fractional_scale_v1 and the surface's preferred buffer scale).
#define PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))

// A size that the compositor configures is taken as it is, beyond the
// window's least and greatest size, so that a window of fixed size fills a
// tile or loses the height of its frame (see ConfiguredSizeKeeper). 6.8.2;
// 6.4.2 bounds the size by the window's own.
#define PIMAROK_QT_TAKES_UNBOUNDED_CONFIGURED_SIZE (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

// The plugin's exit can hang for ever: its reader thread, stopped right after
// the main thread prepared a read for it, leaves that read pending, and its
// frame reader then waits for it in wl_display_read_events (see
// settleQtWaylandReadersBeforeExit). 6.4.2 and 6.8.2 alike: without the
// fence, one of the first 50 closes on two busy cores hangs (desktop_exit).
// No Qt is known to mend it, so the fence is compiled for every Qt.
#define PIMAROK_QT_CAN_HANG_AT_WAYLAND_EXIT (QT_VERSION >= QT_VERSION_CHECK(6, 4, 0))

// The plugin's frame reader thread destroys an answered frame callback while
// hiding the window (QWaylandWindow::reset) may destroy the same callback on
// the main thread, with no lock between them: a window hidden while the
// compositor's answer is being handled has its callback destroyed twice, and
// libwayland aborts in that thread (wl_proxy_unref: refcount > 0) as the
// program exits after a close (see FrameAnsweredHiding). 6.4.2: the sanitizer
// build aborted in close 51, 6 and (without the exit fence) 260 on two busy
// cores; 6.8.2 destroys the callback once, under the window's frame lock, and
// its closes do not abort.
#define PIMAROK_QT_DESTROYS_FRAME_CALLBACK_TWICE (QT_VERSION < QT_VERSION_CHECK(6, 5, 0))

// The frame reader thread hands a window its frame callback's answer (the
// update request) while it holds the window's frame lock, and lets go of the
// lock only after that; hiding the window does not take the lock, so a window
// closed on that request and destroyed at once may have its lock used after
// it is gone: the sanitizer build prints "QWaitCondition::wakeAll(): mutex
// lock failure" and aborts in wl_proxy_unref as the program exits after a
// close (see FrameAnsweredHiding, which takes the lock once more before the
// window goes). 6.4.2 (read in its source, and seen in close 6 of a two-core
// run of the tests); 6.8.2 takes the lock as it hides the window
// (QWaylandWindow::reset), which so waits for the reader.
#define PIMAROK_QT_USES_FRAME_LOCK_OF_GONE_WINDOW (QT_VERSION < QT_VERSION_CHECK(6, 5, 0))

// The text input (text-input version 3, the one sway offers) stays on while a
// control that takes no input method has the focus: Qt turns it on when the
// window gets the keyboard and off only when the window loses it, since its
// requests to turn it on and off for the focused control do nothing for this
// version (QWaylandTextInputv3::enableSurface and disableSurface). The input
// method then keeps the keyboard, and a key meant for a button goes to it:
// mozc makes the space bar an ideographic space, committed to nothing, and
// the button is not pressed (see TextInputRelease). 6.8.2, read in its source
// and seen under sway with Fcitx 5; 6.4.2 speaks no version 3 (nor does
// sway 1.7 offer the versions it speaks), so its text input never comes on
// there. A later Qt is not yet measured, and Qt's private Wayland headers
// that the workaround needs may differ in it.
#define PIMAROK_QT_KEEPS_TEXT_INPUT_ON_FOR_EVERY_CONTROL                                                               \
    (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) && QT_VERSION < QT_VERSION_CHECK(6, 9, 0))
