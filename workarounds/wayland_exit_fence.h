// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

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

} // namespace pimarok
