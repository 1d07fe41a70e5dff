// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// Measured by calling the bridge without the guard, on Qt 6.4.2 (Debian 12)
// and 6.8.2 (Debian 13): each fault below is there on both, but where a line
// names one version. Compiled up to the newest Qt tried
// (cmake/QtVersions.cmake), which follows 6.8's measure; a later Qt goes
// without until the accessibility bus tests (bad arguments, the bus fuzzer)
// have been run on it.
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include "atspi_signatures.h"

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>

namespace pimarok {

// Stands in front of Qt's AT-SPI bridge on the accessibility bus. Every call
// is checked against what the object offers, as the bridge's own
// introspection data gives it: a call to an interface the object does not
// have, to a method or property the interface does not have, or with
// arguments other than the method's signature is answered with a D-Bus error
// here. The calls that the bridge handles unsafely even when well formed are
// answered here too; every other call goes on to the bridge.
//
// What Qt's bridge (AtSpiAdaptor) does with such calls:
// - It reads each argument by its position without counting them first, so
//   any method called with too few arguments crashes the program.
// - Properties.Get, GetAll and Set are handled as the method "Get" or "Set"
//   followed by the property's name, of whatever interface the client
//   names: a Table property of a list entry uses the table it does not have,
//   Get("…Text", "RangeExtents") runs GetRangeExtents without its arguments,
//   GetAll reads a second argument that is not there: each crashes, or reads
//   past the end of the arguments. A name it does not know gets no answer
//   from its TableCell part (6.8.2), and Set of the application's Id never
//   gets one: the client waits for its timeout.
// - Value.SetCurrentValue reads its value as the third argument, as
//   Properties.Set has it: called as the method, well formed, it reads past
//   its one argument and crashes for most values, not for all (1.0 passed,
//   0.5 and -1.0 crashed on 6.8.2). Here a value that is no number (NaN,
//   infinities) is refused, by either way, and the rest kept in the range.
// - Text.GetRangeExtents asks for the rectangle of every offset from start
//   to end, so (-2^31, -1) means two thousand million calls: the program
//   hangs. Here the range is clamped to the text first. GetBoundedRanges gets
//   an answer the client cannot read, so it waits for its timeout; here it
//   is refused.
// - Table calls on an object that has a table cell but no table use the
//   missing table: the program crashes.
// - EditableText calls on an object that cannot be edited fall back to
//   setting its whole text, after QString::insert() has padded the text with
//   spaces up to any offset; InsertText resizes the text to any length the
//   client gives. Here calls on such objects are refused and the length is
//   only ever a cut.
// - EditableText.PasteText asks the clipboard for its text through
//   QClipboard::text(), which waits several times for an owner that does not
//   answer. Here the clipboard is asked once, as the entry box does.
class AtSpiCallGuard final : public QDBusVirtualObject
{
    Q_OBJECT

public:
    // Puts the guard in front of the bridge once the bridge is on the bus:
    // now, or whenever it comes while accessibility is active. Call once the
    // application object exists; safe to call more than once.
    static void install();

    enum class Placement { Guarded, NotYet, Impossible };
    // One look: the guard in front of the bridge, no bridge on the bus yet,
    // or a bridge the guard cannot stand in front of.
    static Placement tryInstall();

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    explicit AtSpiCallGuard(QDBusVirtualObject *bridge);
    AtSpiObjectDescription describe(const QString &path);

    QPointer<QDBusVirtualObject> m_bridge;
    // Descriptions by the introspection text they were read from: objects of
    // one kind share one.
    QHash<QString, AtSpiObjectDescription> m_descriptions;
    // The application's id as the registry set it (the bridge starts with 0
    // too), answered here for Get and GetAll.
    int m_applicationId = 0;
};

} // namespace pimarok

#endif
