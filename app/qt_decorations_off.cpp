// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "qt_decorations_off.h"

#include <QByteArray>

namespace pimarok {

namespace {

constexpr char setting[] = "QT_WAYLAND_DISABLE_WINDOWDECORATION";
// Marks the variable as set by this code, so that restoring never unsets a value the user gave.
bool setHere = false;

} // namespace

void switchOffQtDecorations()
{
    // A variable set to an empty value counts as set too and is left alone.
    if (qEnvironmentVariableIsSet(setting))
        return;
    qputenv(setting, QByteArrayLiteral("1"));
    setHere = true;
}

void restoreEnvironmentAfterFirstWindow()
{
    if (setHere)
        qunsetenv(setting);
    setHere = false;
}

} // namespace pimarok
