// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace pimarok {

// Qt ends a program that cannot reach a display with a fatal message, which
// aborts it and may leave a core dump. While a DisplayCheck is waiting, such a
// failure prints one line saying what is wrong and what to do, and the program
// exits with status 1. Qt's other start-up messages are held back and passed on
// once the display has been reached.
//
// Once the display is reached, the check stays until it is destroyed, to say
// the display's loss the same way: Qt's Wayland plugin ends the program with
// status 1 and a line of its own in English when the compositor dies or
// breaks the connection; the program says it in its own line instead. Qt
// may report from any of its threads (the Wayland plugin's reader, xcb's,
// D-Bus'), so the check's handler is safe to call from any.
class DisplayCheck final
{
public:
    DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;
    ~DisplayCheck();

    // Call once the application object exists, that is, once the display is reached.
    void passed();
};

} // namespace pimarok
