// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// Compiled with the AT-SPI call guard, for the same Qt versions.
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <QHash>
#include <QString>

namespace pimarok {

// What one object on the accessibility bus offers, as the bridge's own
// introspection data of that object says: its interfaces, the argument
// signature of each method, the type of each property and whether a client
// may set it.
struct AtSpiProperty
{
    QString type;
    bool writable = false;
};

struct AtSpiInterface
{
    QHash<QString, QString> methods; // name: the signature of its arguments
    QHash<QString, AtSpiProperty> properties;
};

using AtSpiObjectDescription = QHash<QString, AtSpiInterface>;

// The description in the interface elements of D-Bus introspection data, as
// the bridge gives them; an unreadable text describes an object that offers
// nothing.
AtSpiObjectDescription parseIntrospection(const QString &xml);

} // namespace pimarok

#endif
