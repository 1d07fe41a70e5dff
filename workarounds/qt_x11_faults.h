// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// The faults of Qt's X11 (xcb) plugin that the program works around, each with
// the Qt versions that have it, measured on Qt 6.4.2 (Debian 12) and 6.8.2
// (Debian 13) in Xvfb. As with the Wayland faults, every workaround and every
// place that uses one is compiled under its fault's name alone.

// A ConfigureNotify that another client sends (a synthetic one, which any
// client may send to any window) is taken as the window's geometry, size and
// position alike: a fixed-size window then has its backing store sized as the
// event says, up to 65535 × 65535, and thinks itself where the event puts it
// (see SyntheticConfigureGuard). 6.4.2 and 6.8.2 alike; no Qt is known to
// mend it, so the guard is compiled for every Qt.
#define PIMAROK_QT_TRUSTS_SYNTHETIC_CONFIGURE (QT_VERSION >= QT_VERSION_CHECK(6, 4, 0))

// Qt's AT-SPI bridge (QtGui, on any Linux desktop) reads whether
// accessibility is wanted (org.a11y.Status IsEnabled, ScreenReaderEnabled)
// once, when the accessibility bus's launcher appears, and never hears it
// change: a screen reader started after the bus (Orca switches IsEnabled on
// as it starts) does not find the program, also where the bridge connected
// at start through the root window's address (see StatusFollower in
// silent_buses.cpp). 6.4.2 has it; 6.8.2 follows the status's
// PropertiesChanged itself.
#define PIMAROK_QT_MISSES_LATE_ACCESSIBILITY_SWITCH (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
