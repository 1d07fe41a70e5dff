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
