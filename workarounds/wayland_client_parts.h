// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include "qt_wayland_faults.h"

#include <functional>

class QObject;
class QWidget;

namespace pimarok {

// The parts of the Wayland workarounds that speak libwayland-client
// themselves. The program links no Wayland library, so that X11 loads none:
// these parts are built into the Wayland module (pimarok-wayland.so), which
// the program loads only where the platform is Wayland and which hands them
// over. The workarounds that use them take them as an argument, and do
// without them where there are none.
class WaylandClientParts
{
    Q_DISABLE_COPY_MOVE(WaylandClientParts)

public:
#if PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE
    // Calls `changed` whenever the compositor gives one of its outputs a new
    // scale (see OutputScaleWatch), for as long as the returned watch, a child
    // of `parent`, lives. The watch hears nothing where it cannot connect.
    virtual QObject *watchOutputScales(QObject *parent, std::function<void()> changed) = 0;
#endif

#if PIMAROK_QT_KEEPS_TEXT_INPUT_ON_FOR_EVERY_CONTROL
    // Turns Qt's text input off while a control of `window`, a top-level
    // widget, that takes no input method has the focus, where Qt uses
    // text-input version 3 (see TextInputRelease). Call it before the window
    // is first shown. Where the module was built without Qt's private
    // Wayland headers, it does nothing.
    virtual void releaseTextInputWhereNeeded(QWidget *window) = 0;
#endif

#if PIMAROK_QT_CAN_HANG_AT_WAYLAND_EXIT
    // Qt's Wayland plugin can hang for ever at exit (see qt_wayland_faults.h).
    // Its reader thread, when told to stop right after the main thread had
    // prepared a read for it, stops without reading, and its second reader
    // thread then waits in wl_display_read_events for a read that never
    // comes. One round trip of the program's own on Qt's connection, after
    // the event loop's last turn, lets that read happen first: the round
    // trip's answer can only be read once every prepared reader has read, and
    // after it nothing prepares a read for Qt's thread again.
    //
    // Call it after the event loop has ended and the windows are gone, just
    // before the application object goes. It waits at most 2 s for a
    // compositor that does not answer (a busy machine's compositor may take a
    // while; one that has gone is not waited for), and does nothing off
    // Wayland.
    virtual void settleQtReadersBeforeExit() = 0;
#endif

protected:
    WaylandClientParts() = default;
    ~WaylandClientParts() = default;
};

// The parts themselves, kept to the end of the process; in the Wayland
// module only.
WaylandClientParts *waylandClientParts();

} // namespace pimarok
