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
// at all is left as it is, since Qt gives up on it at once by itself.
void leaveOutSilentBuses();

} // namespace pimarok

#endif
