// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractNativeEventFilter>

namespace pimarok {

// Checks the ConfigureNotify events that other clients send to the program's
// windows on X11, before Qt's xcb plugin takes them as the window's geometry.
// A window manager sends one to tell a client where its window now is on the
// screen (ICCCM 4.1.5), and always with the window's real size; one with any
// other size is not that, and is dropped. The position of the rest is asked
// of the X server, as Qt does for the server's own events, so that a forged
// one cannot move where the window thinks it is (its accessible extents, its
// menus). Installed only where the platform is X11.
class SyntheticConfigureGuard final : public QAbstractNativeEventFilter
{
public:
    static void installWhereNeeded();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
};

} // namespace pimarok
