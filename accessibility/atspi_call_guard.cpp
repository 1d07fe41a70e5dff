// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "atspi_call_guard.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <QAccessible>
#include <QClipboard>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QMimeData>
#include <QRect>
#include <QTimer>

#include <algorithm>

namespace pimarok {

namespace {

// Where Qt's bridge puts every accessible object, on the connection it
// names "a11y".
constexpr QLatin1StringView bridgeConnection("a11y");
constexpr QLatin1StringView objectsPath("/org/a11y/atspi/accessible");
constexpr QLatin1StringView rootPath("/org/a11y/atspi/accessible/root");
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
constexpr QLatin1StringView nullPath("/org/a11y/atspi/null");
#endif

constexpr QLatin1StringView textInterface("org.a11y.atspi.Text");
constexpr QLatin1StringView editableTextInterface("org.a11y.atspi.EditableText");
constexpr QLatin1StringView tableInterface("org.a11y.atspi.Table");

// AT-SPI's coordinate types.
constexpr uint windowCoordinates = 1;
constexpr uint parentCoordinates = 2;

QAccessibleInterface *interfaceAt(const QString &path)
{
    if (path == rootPath)
        return QAccessible::queryAccessibleInterface(qApp);
    if (!path.startsWith(objectsPath + u'/'))
        return nullptr;
    bool ok = false;
    const auto id = QAccessible::Id(path.sliced(objectsPath.size() + 1).toUInt(&ok));
    return ok && id ? QAccessible::accessibleInterface(id) : nullptr;
}

int intArgument(const QDBusMessage &message, int index)
{
    const QList<QVariant> arguments = message.arguments();
    return index < arguments.size() ? arguments.at(index).toInt() : 0;
}

// The top-level window above `object`, as the bridge finds it.
QAccessibleInterface *windowOf(QAccessibleInterface *object)
{
    QAccessibleInterface *up = object;
    while (up && up->role() != QAccessible::Window)
        up = up->parent();
    return up;
}

// The extents of the characters from start to end, clamped to the text.
QList<QVariant> rangeExtents(QAccessibleInterface *object, int start, int end, uint coordinates)
{
    QAccessibleTextInterface *text = object->textInterface();
    const int count = text->characterCount();
    if (end == -1)
        end = count;
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
    QRect extents;
    for (int offset = start; offset < end; ++offset)
        extents |= text->characterRect(offset);
    if (start >= end || extents.isNull())
        return {-1, -1, 0, 0};
    const QAccessibleInterface *relativeTo = coordinates == windowCoordinates ? windowOf(object)
        : coordinates == parentCoordinates                                    ? object->parent()
                                                                              : nullptr;
    if (relativeTo)
        extents.translate(-relativeTo->rect().topLeft());
    return {extents.x(), extents.y(), extents.width(), extents.height()};
}

// The clipboard's text, asking its owner once what it offers and once for
// the text: at most one wait for an owner that does not answer.
QString clipboardText()
{
    const QMimeData *offer = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!offer)
        return QString();
    const QStringList offered = offer->formats();
    const bool offersText = std::any_of(offered.cbegin(), offered.cend(),
                                        [](const QString &format) { return format.startsWith(u"text/plain"); });
    return offersText ? offer->text() : QString();
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Whether a cell the table gives is a real one: the program's list gives an
// invalid stand-in for positions outside it, other tables may give none.
bool isCell(QAccessibleInterface *cell) { return cell && cell->isValid() && cell->tableCellInterface(); }
#endif

void reply(const QDBusConnection &connection, const QDBusMessage &message, const QList<QVariant> &values)
{
    connection.send(message.createReply(values));
}

void refuse(const QDBusConnection &connection, const QDBusMessage &message, const QString &why)
{
    connection.send(message.createErrorReply(QDBusError::NotSupported, why));
}

} // namespace

AtSpiCallGuard::AtSpiCallGuard(QDBusVirtualObject *bridge)
    : QDBusVirtualObject(bridge)
    , m_bridge(bridge)
{ }

bool AtSpiCallGuard::tryInstall()
{
    QDBusConnection connection(bridgeConnection);
    if (!connection.isConnected())
        return false;
    QObject *registered = connection.objectRegisteredAt(objectsPath);
    if (qobject_cast<AtSpiCallGuard *>(registered))
        return true;
    auto *bridge = qobject_cast<QDBusVirtualObject *>(registered);
    if (!bridge)
        return false;
    auto *guard = new AtSpiCallGuard(bridge);
    connection.unregisterObject(objectsPath, QDBusConnection::UnregisterNode);
    if (!connection.registerVirtualObject(objectsPath, guard, QDBusConnection::SubPath)) {
        delete guard;
        connection.registerVirtualObject(objectsPath, bridge, QDBusConnection::SubPath);
        return false;
    }
    return true;
}

namespace {

// Qt's bridge registers its objects right after it tells the activation
// observers, within the same call: the guard follows from the event loop.
class BridgeWatcher final : public QAccessible::ActivationObserver
{
public:
    BridgeWatcher() = default;
    Q_DISABLE_COPY_MOVE(BridgeWatcher)
    void accessibilityActiveChanged(bool active) override
    {
        if (active)
            QTimer::singleShot(0, qApp, [] { AtSpiCallGuard::install(); });
    }
};

} // namespace

void AtSpiCallGuard::install()
{
    static BridgeWatcher *watcher = nullptr;
    // Until accessibility is active there is no bridge, and no bus to ask.
    if (QAccessible::isActive() && tryInstall()) {
        if (watcher) {
            QAccessible::removeActivationObserver(watcher);
            delete watcher;
            watcher = nullptr;
        }
        return;
    }
    if (!watcher) {
        watcher = new BridgeWatcher;
        QAccessible::installActivationObserver(watcher);
    }
}

QString AtSpiCallGuard::introspect(const QString &path) const
{
    return m_bridge ? m_bridge->introspect(path) : QString();
}

bool AtSpiCallGuard::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (!m_bridge)
        return false;
    const QString interface = message.interface();
    const QString member = message.member();
    QAccessibleInterface *object = interfaceAt(message.path());
    if (!object || message.type() != QDBusMessage::MethodCallMessage)
        return m_bridge->handleMessage(message, connection);

    if (interface == textInterface) {
        if (!object->textInterface()) {
            refuse(connection, message, QStringLiteral("The object has no text."));
            return true;
        }
        if (member == u"GetBoundedRanges") {
            // Qt's bridge sends no answer that the client can read, and it waits.
            refuse(connection, message, QStringLiteral("Bounded ranges are not offered."));
            return true;
        }
        if (member == u"GetRangeExtents") {
            reply(
                connection, message,
                rangeExtents(object, intArgument(message, 0), intArgument(message, 1), uint(intArgument(message, 2))));
            return true;
        }
    } else if (interface == editableTextInterface) {
        QAccessibleEditableTextInterface *editable = object->editableTextInterface();
        if (!editable || !object->textInterface() || object->state().readOnly) {
            refuse(connection, message, QStringLiteral("The object's text cannot be edited."));
            return true;
        }
        if (member == u"InsertText") {
            // The length only ever cuts the text: a longer one pads nothing.
            QString text = message.arguments().value(1).toString();
            const int length = intArgument(message, 2);
            if (length >= 0 && length < text.size())
                text.truncate(length);
            editable->insertText(intArgument(message, 0), text);
            reply(connection, message, {true});
            return true;
        }
        if (member == u"PasteText") {
            editable->insertText(intArgument(message, 0), clipboardText());
            reply(connection, message, {true});
            return true;
        }
    } else if (interface == tableInterface) {
        QAccessibleTableInterface *table = object->tableInterface();
        if (!table) {
            refuse(connection, message, QStringLiteral("The object is no table."));
            return true;
        }
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        if (answeredForMissingCell(table, connection, message))
            return true;
#endif
    }
    return m_bridge->handleMessage(message, connection);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4.2's bridge (Debian 12) uses the cell that these calls name without
// looking whether there is one; Qt 6.8.2's (Debian 13) looks, as measured.
bool AtSpiCallGuard::answeredForMissingCell(QAccessibleTableInterface *table, const QDBusConnection &connection,
                                            const QDBusMessage &message)
{
    const QString member = message.member();
    {
        const int row = intArgument(message, 0);
        const int column = intArgument(message, 1);
        if (member == u"GetRowExtentAt" || member == u"GetColumnExtentAt") {
            if (!isCell(table->cellAt(row, column))) {
                reply(connection, message, {0});
                return true;
            }
        } else if (member == u"IsSelected") {
            if (!isCell(table->cellAt(row, column))) {
                reply(connection, message, {false});
                return true;
            }
        } else if (member == u"GetRowHeader" || member == u"GetColumnHeader") {
            QAccessibleInterface *cell = member == u"GetRowHeader" ? table->cellAt(row, 0) : table->cellAt(0, row);
            if (!isCell(cell)) {
                QDBusArgument reference;
                reference.beginStructure();
                reference << connection.baseService() << QDBusObjectPath(nullPath);
                reference.endStructure();
                reply(connection, message, {QVariant::fromValue(reference)});
                return true;
            }
        } else if (member == u"GetRowColumnExtentsAtIndex") {
            const int index = row;
            const int columns = table->columnCount();
            if (index < 0 || columns <= 0 || !isCell(table->cellAt(index / columns, index % columns))) {
                reply(connection, message, {false, -1, -1, -1, -1, false});
                return true;
            }
        }
    }
    return false;
}
#endif

} // namespace pimarok

#endif
