// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

// Measured by calling the bridge without the guard, on Qt 6.4.2 (Debian 12)
// and 6.8.2 (Debian 13): each fault below is there on both (on 6.8.2, one
// GetRangeExtents took 30 s, GetBoundedRanges had no reply, a table call to a
// list entry crashed, InsertText filled the text up with what memory held).
// Compiled up to the newest Qt tried (cmake/QtVersions.cmake), which follows
// 6.8's measure; a later Qt goes without until the bad-arguments test of the
// accessibility bus has been run on it.
#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QPointer>

namespace pimarok {

// Stands in front of Qt's AT-SPI bridge on the accessibility bus and
// answers itself the calls that the bridge handles unsafely, whatever the
// program's own interfaces do; every other call goes on to the bridge.
//
// What Qt's bridge (AtSpiAdaptor) does with such calls:
// - Text.GetRangeExtents asks for the rectangle of every offset from start to
//   end, so (-2^31, -1) means two thousand million calls: the program hangs.
//   Here the range is clamped to the text first. GetBoundedRanges gets an
//   answer the client cannot read, so it waits for its timeout; here it is
//   refused.
// - Table calls on an object that has a table cell but no table use the
//   missing table: the program crashes. Here they are refused.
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
    // Puts the guard in front of the bridge once the bridge is on the bus,
    // now or as soon as accessibility becomes active. Call once the
    // application object exists; safe to call more than once.
    static void install();

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    explicit AtSpiCallGuard(QDBusVirtualObject *bridge);
    static bool tryInstall();
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    static bool answeredForMissingCell(QAccessibleTableInterface *table, const QDBusConnection &connection,
                                       const QDBusMessage &message);
#endif

    QPointer<QDBusVirtualObject> m_bridge;
};

} // namespace pimarok

#endif
