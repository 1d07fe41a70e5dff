// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// Qt connects to the session bus and to the accessibility bus on the main
// thread, before the window is shown, and waits 25 s for each answer, several
// times in a row: with either bus stopped (SIGSTOP), or one that accepts a
// connection and never answers, the window did not come in 70 s, measured on
// Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13). Compiled up to the newest Qt
// tried (cmake/QtVersions.cmake).
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

namespace pimarok {

// Before the application object exists: asks each bus Qt would connect to
// whether it answers at all, within 1 s for both. A bus that takes the
// connection and says nothing is left out for this run (Qt is given an
// address that fails at once), and one line says so; a bus that is not there
// at all is left as it is, since Qt gives up on it at once by itself. Either
// is taken up when it comes (takeUpLateAccessibilityBus).
void leaveOutSilentBuses();

// Once the application object exists: when the program started without the
// accessibility bus (one left out above, or none there at all), watches for
// it and says in one line when screen readers reach the program. Qt's bridge
// gives up on a bus it was refused at start, on every Qt measured, so a bus
// left out is given to the bridge here once it answers (asked every 2 s);
// and a Qt that never hears a screen reader switch accessibility on later
// is told (PIMAROK_QT_MISSES_LATE_ACCESSIBILITY_SWITCH).
void takeUpLateAccessibilityBus();

} // namespace pimarok

#endif
