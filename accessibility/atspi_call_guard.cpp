// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "atspi_call_guard.h"

#include "clipboard_text.h"
#include "entry_box.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <QAccessible>
#include <QClipboard>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

namespace pimarok {

namespace {

// Where Qt's bridge puts every accessible object, on the connection it
// names "a11y".
constexpr QLatin1StringView bridgeConnection("a11y");
constexpr QLatin1StringView objectsPath("/org/a11y/atspi/accessible");
constexpr QLatin1StringView rootPath("/org/a11y/atspi/accessible/root");
constexpr QLatin1StringView nullPath("/org/a11y/atspi/null");

constexpr QLatin1StringView accessibleInterface("org.a11y.atspi.Accessible");
constexpr QLatin1StringView actionInterface("org.a11y.atspi.Action");
constexpr QLatin1StringView applicationInterface("org.a11y.atspi.Application");
constexpr QLatin1StringView textInterface("org.a11y.atspi.Text");
constexpr QLatin1StringView editableTextInterface("org.a11y.atspi.EditableText");
constexpr QLatin1StringView tableInterface("org.a11y.atspi.Table");
constexpr QLatin1StringView tableCellInterface("org.a11y.atspi.TableCell");
constexpr QLatin1StringView valueInterface("org.a11y.atspi.Value");
constexpr QLatin1StringView propertiesInterface("org.freedesktop.DBus.Properties");
constexpr QLatin1StringView introspectableInterface("org.freedesktop.DBus.Introspectable");
constexpr QLatin1StringView peerInterface("org.freedesktop.DBus.Peer");

// AT-SPI's coordinate types.
constexpr uint windowCoordinates = 1;
constexpr uint parentCoordinates = 2;

// An object on the bus as AT-SPI names one: the bus name and the path, (so).
struct BusReference
{
    QString service;
    QDBusObjectPath path;
};

QDBusArgument &operator<<(QDBusArgument &argument, const BusReference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, BusReference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

} // namespace

} // namespace pimarok

Q_DECLARE_METATYPE(pimarok::BusReference)

namespace pimarok {

namespace {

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

// The path of an object as the bridge gives it.
QString pathOf(QAccessibleInterface *object)
{
    if (!object || !object->isValid())
        return nullPath;
    if (object->role() == QAccessible::Application)
        return rootPath;
    return objectsPath + u'/' + QString::number(QAccessible::uniqueId(object));
}

// One call as the guard sees it.
struct Call
{
    const QDBusMessage &message;
    const QDBusConnection &connection;
    QAccessibleInterface *object;
    // A copy (shared, not copied): a call that waits may let other calls
    // change the guard's descriptions meanwhile.
    const AtSpiObjectDescription description;
    int &applicationId;

    QVariant argument(int index) const { return message.arguments().value(index); }
    int intArgument(int index) const { return argument(index).toInt(); }
    QVariant reference(QAccessibleInterface *to) const
    {
        return QVariant::fromValue(BusReference{connection.baseService(), QDBusObjectPath(pathOf(to))});
    }
    bool reply(const QList<QVariant> &values = {}) const
    {
        connection.send(message.createReply(values));
        return true;
    }
    bool fail(QDBusError::ErrorType type, const QString &why) const
    {
        connection.send(message.createErrorReply(type, why));
        return true;
    }
    bool refuse(const QString &why) const { return fail(QDBusError::NotSupported, why); }
};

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

// The actions the bridge offers: the object's own, and a value's increase
// and decrease.
int actionCount(QAccessibleInterface *object)
{
    QStringList names;
    if (QAccessibleActionInterface *actions = object->actionInterface())
        names = actions->actionNames();
    if (object->valueInterface()) {
        for (const QString &name :
             {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()}) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    return int(names.size());
}

// The D-Bus signature of a value that came in a variant.
QString signatureOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qvariant_cast<QDBusArgument>(value).currentSignature();
    const char *signature = QDBusMetaType::typeToSignature(value.metaType());
    return signature ? QString::fromLatin1(signature) : QString();
}

// A value for the slider, within its range: NaN and infinities are no value.
std::optional<double> sliderValue(QAccessibleValueInterface *value, double wanted)
{
    if (!std::isfinite(wanted))
        return std::nullopt;
    bool lowOk = false;
    bool highOk = false;
    const double low = value->minimumValue().toDouble(&lowOk);
    const double high = value->maximumValue().toDouble(&highOk);
    if (lowOk && highOk && low <= high)
        wanted = std::clamp(wanted, low, high);
    return wanted;
}

bool setSliderValue(const Call &call, double wanted)
{
    QAccessibleValueInterface *value = call.object->valueInterface();
    const std::optional<double> within = value ? sliderValue(value, wanted) : std::nullopt;
    if (!within)
        return call.fail(QDBusError::InvalidArgs, QStringLiteral("The value is no number."));
    value->setCurrentValue(*within);
    return call.reply();
}

// Properties: the value of each, as the bridge gives it for Properties.Get,
// from the program's own accessible interfaces; for GetAll, which the bridge
// cannot answer. An invalid value is one the object cannot give.
struct PropertyValue
{
    QLatin1StringView interface;
    QLatin1StringView name;
    QVariant (*value)(const Call &call);
};

// The bridge names the application by the root path, no parent by the null path.
QVariant parentReference(const Call &call) { return call.reference(call.object->parent()); }

template<typename Interface>
QVariant with(Interface *interface, QVariant (*value)(Interface *))
{
    return interface ? value(interface) : QVariant();
}

constexpr PropertyValue propertyValues[] = {
    {accessibleInterface, QLatin1StringView("Name"),
     [](const Call &c) {
         return QVariant(c.object->text(QAccessible::Name));
     }},
    {accessibleInterface, QLatin1StringView("Description"),
     [](const Call &c) {
         return QVariant(c.object->text(QAccessible::Description));
     }},
    {accessibleInterface, QLatin1StringView("HelpText"),
     [](const Call &c) {
         return QVariant(c.object->text(QAccessible::Help));
     }},
    {accessibleInterface, QLatin1StringView("Parent"), parentReference},
    {accessibleInterface, QLatin1StringView("ChildCount"),
     [](const Call &c) {
         return QVariant(c.object->childCount());
     }},
    {actionInterface, QLatin1StringView("NActions"),
     [](const Call &c) {
         return QVariant(actionCount(c.object));
     }},
    {applicationInterface, QLatin1StringView("ToolkitName"),
     [](const Call &) {
         return QVariant(QStringLiteral("Qt"));
     }},
    {applicationInterface, QLatin1StringView("Version"),
     [](const Call &) {
         return QVariant(QString::fromLatin1(qVersion()));
     }},
    {applicationInterface, QLatin1StringView("Id"),
     [](const Call &c) {
         return QVariant(c.applicationId);
     }},
    {textInterface, QLatin1StringView("CharacterCount"),
     [](const Call &c) {
         return with<QAccessibleTextInterface>(
             c.object->textInterface(), [](QAccessibleTextInterface *t) { return QVariant(t->characterCount()); });
     }},
    {textInterface, QLatin1StringView("CaretOffset"),
     [](const Call &c) {
         return with<QAccessibleTextInterface>(
             c.object->textInterface(), [](QAccessibleTextInterface *t) { return QVariant(t->cursorPosition()); });
     }},
    {tableInterface, QLatin1StringView("NRows"),
     [](const Call &c) {
         return with<QAccessibleTableInterface>(c.object->tableInterface(),
                                                [](QAccessibleTableInterface *t) { return QVariant(t->rowCount()); });
     }},
    {tableInterface, QLatin1StringView("NColumns"),
     [](const Call &c) {
         return with<QAccessibleTableInterface>(
             c.object->tableInterface(), [](QAccessibleTableInterface *t) { return QVariant(t->columnCount()); });
     }},
    {tableInterface, QLatin1StringView("NSelectedRows"),
     [](const Call &c) {
         return with<QAccessibleTableInterface>(
             c.object->tableInterface(), [](QAccessibleTableInterface *t) { return QVariant(t->selectedRowCount()); });
     }},
    {tableInterface, QLatin1StringView("NSelectedColumns"),
     [](const Call &c) {
         return with<QAccessibleTableInterface>(c.object->tableInterface(), [](QAccessibleTableInterface *t) {
             return QVariant(t->selectedColumnCount());
         });
     }},
    {tableInterface, QLatin1StringView("Caption"),
     [](const Call &c) {
         return c.object->tableInterface() ? c.reference(c.object->tableInterface()->caption()) : QVariant();
     }},
    {tableInterface, QLatin1StringView("Summary"),
     [](const Call &c) {
         return c.object->tableInterface() ? c.reference(c.object->tableInterface()->summary()) : QVariant();
     }},
    {tableCellInterface, QLatin1StringView("ColumnSpan"),
     [](const Call &c) {
         return with<QAccessibleTableCellInterface>(
             c.object->tableCellInterface(),
             [](QAccessibleTableCellInterface *t) { return QVariant(t->columnExtent()); });
     }},
    {tableCellInterface, QLatin1StringView("RowSpan"),
     [](const Call &c) {
         return with<QAccessibleTableCellInterface>(
             c.object->tableCellInterface(), [](QAccessibleTableCellInterface *t) { return QVariant(t->rowExtent()); });
     }},
    {tableCellInterface, QLatin1StringView("Position"),
     [](const Call &c) {
         return with<QAccessibleTableCellInterface>(
             c.object->tableCellInterface(),
             [](QAccessibleTableCellInterface *t) { return QVariant(QPoint(t->rowIndex(), t->columnIndex())); });
     }},
    {tableCellInterface, QLatin1StringView("Table"),
     [](const Call &c) {
         QAccessibleTableCellInterface *cell = c.object->tableCellInterface();
         QAccessibleInterface *table = cell ? cell->table() : nullptr;
         return cell ? c.reference(table && table->tableInterface() ? table : nullptr) : QVariant();
     }},
    {valueInterface, QLatin1StringView("CurrentValue"),
     [](const Call &c) {
         return with<QAccessibleValueInterface>(c.object->valueInterface(), [](QAccessibleValueInterface *v) {
             return QVariant(v->currentValue().toDouble());
         });
     }},
    {valueInterface, QLatin1StringView("MinimumValue"),
     [](const Call &c) {
         return with<QAccessibleValueInterface>(c.object->valueInterface(), [](QAccessibleValueInterface *v) {
             return QVariant(v->minimumValue().toDouble());
         });
     }},
    {valueInterface, QLatin1StringView("MaximumValue"),
     [](const Call &c) {
         return with<QAccessibleValueInterface>(c.object->valueInterface(), [](QAccessibleValueInterface *v) {
             return QVariant(v->maximumValue().toDouble());
         });
     }},
    {valueInterface, QLatin1StringView("MinimumIncrement"),
     [](const Call &c) {
         return with<QAccessibleValueInterface>(c.object->valueInterface(), [](QAccessibleValueInterface *v) {
             return QVariant(v->minimumStepSize().toDouble());
         });
     }},
};

const PropertyValue *propertyValue(const QString &interface, const QString &name)
{
    const auto *found
        = std::find_if(std::cbegin(propertyValues), std::cend(propertyValues),
                       [&](const PropertyValue &p) { return p.interface == interface && p.name == name; });
    return found == std::cend(propertyValues) ? nullptr : found;
}

// Every object takes these beyond what the bridge describes: QtDBus answers
// the first three, and the bridge GetInterfaces, which AT-SPI clients ask.
struct Signature
{
    QLatin1StringView interface;
    QLatin1StringView member;
    QLatin1StringView signature;
};

constexpr Signature everyObjectTakes[] = {
    {introspectableInterface, QLatin1StringView("Introspect"), QLatin1StringView("")},
    {peerInterface, QLatin1StringView("Ping"), QLatin1StringView("")},
    {peerInterface, QLatin1StringView("GetMachineId"), QLatin1StringView("")},
    {propertiesInterface, QLatin1StringView("Get"), QLatin1StringView("ss")},
    {propertiesInterface, QLatin1StringView("GetAll"), QLatin1StringView("s")},
    {propertiesInterface, QLatin1StringView("Set"), QLatin1StringView("ssv")},
    {accessibleInterface, QLatin1StringView("GetInterfaces"), QLatin1StringView("")},
};

bool isStandard(const QString &interface)
{
    return interface == propertiesInterface || interface == introspectableInterface || interface == peerInterface;
}

// The property that a Properties call names, or nullptr once the client has
// been told why there is none.
const AtSpiProperty *namedProperty(const Call &call)
{
    const QString interface = call.argument(0).toString();
    const QString name = call.argument(1).toString();
    const auto described = call.description.constFind(interface);
    if (described == call.description.cend()) {
        call.fail(isStandard(interface) ? QDBusError::UnknownProperty : QDBusError::UnknownInterface,
                  QStringLiteral("The object has no interface %1 with properties.").arg(interface));
        return nullptr;
    }
    const auto property = described->properties.constFind(name);
    if (property == described->properties.cend()) {
        call.fail(QDBusError::UnknownProperty, QStringLiteral("%1 has no property %2.").arg(interface, name));
        return nullptr;
    }
    return &*property;
}

bool answerGet(const Call &call)
{
    if (!namedProperty(call))
        return true;
    // The application's id is kept here, so that Get and GetAll agree; the
    // bridge answers the rest safely once the object is known to have the
    // interface and the property.
    if (call.argument(0).toString() == applicationInterface && call.argument(1).toString() == u"Id")
        return call.reply({QVariant::fromValue(QDBusVariant(call.applicationId))});
    return false;
}

bool answerGetAll(const Call &call)
{
    const QString interface = call.argument(0).toString();
    const auto described = call.description.constFind(interface);
    if (described == call.description.cend()) {
        if (isStandard(interface))
            return call.reply({QVariantMap()});
        return call.fail(QDBusError::UnknownInterface,
                         QStringLiteral("The object has no interface %1.").arg(interface));
    }
    // A property whose value cannot be had here is left out.
    QVariantMap values;
    for (auto property = described->properties.cbegin(); property != described->properties.cend(); ++property) {
        const PropertyValue *known = propertyValue(interface, property.key());
        const QVariant value = known ? known->value(call) : QVariant();
        if (value.isValid())
            values.insert(property.key(), value);
    }
    return call.reply({values});
}

bool answerSet(const Call &call)
{
    const AtSpiProperty *property = namedProperty(call);
    if (!property)
        return true;
    const QString interface = call.argument(0).toString();
    const QString name = call.argument(1).toString();
    if (!property->writable)
        return call.fail(QDBusError::PropertyReadOnly, QStringLiteral("%1 cannot be set.").arg(name));
    const QVariant value = qvariant_cast<QDBusVariant>(call.argument(2)).variant();
    if (signatureOf(value) != property->type)
        return call.fail(QDBusError::InvalidArgs,
                         QStringLiteral("%1 takes a value of type %2.").arg(name, property->type));
    if (interface == valueInterface && name == u"CurrentValue")
        return setSliderValue(call, value.toDouble());
    if (interface == applicationInterface && name == u"Id") {
        // The bridge would send no reply, for which the registry's call
        // waits.
        call.applicationId = value.toInt();
        return call.reply();
    }
    return false;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4.2's bridge (Debian 12) uses the cell that these calls name without
// looking whether there is one; Qt 6.8.2's (Debian 13) looks, as measured.

// Whether a cell the table gives is a real one: the program's list gives an
// invalid stand-in for positions outside it, other tables may give none.
bool isCell(QAccessibleInterface *cell) { return cell && cell->isValid() && cell->tableCellInterface(); }

bool answerExtentAt(const Call &call)
{
    QAccessibleTableInterface *table = call.object->tableInterface();
    return !isCell(table->cellAt(call.intArgument(0), call.intArgument(1))) && call.reply({0});
}

bool answerIsSelected(const Call &call)
{
    QAccessibleTableInterface *table = call.object->tableInterface();
    return !isCell(table->cellAt(call.intArgument(0), call.intArgument(1))) && call.reply({false});
}

bool answerHeader(const Call &call)
{
    QAccessibleTableInterface *table = call.object->tableInterface();
    const int at = call.intArgument(0);
    QAccessibleInterface *cell = call.message.member() == u"GetRowHeader" ? table->cellAt(at, 0) : table->cellAt(0, at);
    return !isCell(cell) && call.reply({call.reference(nullptr)});
}

bool answerExtentsAtIndex(const Call &call)
{
    QAccessibleTableInterface *table = call.object->tableInterface();
    const int index = call.intArgument(0);
    const int columns = table->columnCount();
    if (index >= 0 && columns > 0 && isCell(table->cellAt(index / columns, index % columns)))
        return false;
    return call.reply({false, -1, -1, -1, -1, false});
}
#endif

// What an object must be for any call of an interface, as the bridge would
// need it.
struct Requirement
{
    QLatin1StringView interface;
    bool (*met)(QAccessibleInterface *object);
    QLatin1StringView why;
};

constexpr Requirement requirements[] = {
    {textInterface, [](QAccessibleInterface *o) { return o->textInterface() != nullptr; },
     QLatin1StringView("The object has no text.")},
    {editableTextInterface,
     [](QAccessibleInterface *o) { return o->editableTextInterface() && o->textInterface() && !o->state().readOnly; },
     QLatin1StringView("The object's text cannot be edited.")},
    {tableInterface, [](QAccessibleInterface *o) { return o->tableInterface() != nullptr; },
     QLatin1StringView("The object is no table.")},
    {tableCellInterface, [](QAccessibleInterface *o) { return o->tableCellInterface() != nullptr; },
     QLatin1StringView("The object is no table cell.")},
    {valueInterface, [](QAccessibleInterface *o) { return o->valueInterface() != nullptr; },
     QLatin1StringView("The object has no value.")},
};

// The calls answered here, each once its arguments have their signature: an
// answer that gives false leaves the call to the bridge.
struct Answer
{
    QLatin1StringView interface;
    QLatin1StringView member;
    bool (*answer)(const Call &call);
};

constexpr Answer answers[] = {
    {propertiesInterface, QLatin1StringView("Get"), answerGet},
    {propertiesInterface, QLatin1StringView("GetAll"), answerGetAll},
    {propertiesInterface, QLatin1StringView("Set"), answerSet},
    {valueInterface, QLatin1StringView("SetCurrentValue"),
     [](const Call &c) {
         return setSliderValue(c, c.argument(0).toDouble());
     }},
    // The bridge sends no answer that the client can read, and it waits.
    {textInterface, QLatin1StringView("GetBoundedRanges"),
     [](const Call &c) {
         return c.refuse(QStringLiteral("Bounded ranges are not offered."));
     }},
    {textInterface, QLatin1StringView("GetRangeExtents"),
     [](const Call &c) {
         return c.reply(rangeExtents(c.object, c.intArgument(0), c.intArgument(1), uint(c.intArgument(2))));
     }},
    {editableTextInterface, QLatin1StringView("InsertText"),
     [](const Call &c) {
         // The length only ever cuts the text: a longer one pads nothing.
         QString text = c.argument(1).toString();
         const int length = c.intArgument(2);
         if (length >= 0 && length < text.size())
             text.truncate(length);
         c.object->editableTextInterface()->insertText(c.intArgument(0), text);
         return c.reply({true});
     }},
    {editableTextInterface, QLatin1StringView("PasteText"),
     [](const Call &c) {
         // No more than the box can keep is read.
         const auto *box = qobject_cast<const CharacterLimitedLineEdit *>(c.object->object());
         const QString pasted
             = clipboardText(QClipboard::Clipboard, box ? box->maxCharacters() : 0).value_or(QString());
         c.object->editableTextInterface()->insertText(c.intArgument(0), pasted);
         return c.reply({true});
     }},
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    {tableInterface, QLatin1StringView("GetRowExtentAt"), answerExtentAt},
    {tableInterface, QLatin1StringView("GetColumnExtentAt"), answerExtentAt},
    {tableInterface, QLatin1StringView("IsSelected"), answerIsSelected},
    {tableInterface, QLatin1StringView("GetRowHeader"), answerHeader},
    {tableInterface, QLatin1StringView("GetColumnHeader"), answerHeader},
    {tableInterface, QLatin1StringView("GetRowColumnExtentsAtIndex"), answerExtentsAtIndex},
#endif
};

// The signature that the call's method needs, or nothing once the client
// has been told that there is no such method.
std::optional<QString> neededSignature(const Call &call)
{
    const QString interface = call.message.interface();
    const QString member = call.message.member();
    const auto *taken
        = std::find_if(std::cbegin(everyObjectTakes), std::cend(everyObjectTakes),
                       [&](const Signature &s) { return s.interface == interface && s.member == member; });
    if (taken != std::cend(everyObjectTakes))
        return QString(taken->signature);
    const auto described = call.description.constFind(interface);
    if (described == call.description.cend()) {
        call.fail(isStandard(interface) ? QDBusError::UnknownMethod : QDBusError::UnknownInterface,
                  QStringLiteral("The object has no interface %1.").arg(interface));
        return std::nullopt;
    }
    const auto method = described->methods.constFind(member);
    if (method == described->methods.cend()) {
        call.fail(QDBusError::UnknownMethod, QStringLiteral("%1 has no method %2.").arg(interface, member));
        return std::nullopt;
    }
    return *method;
}

// Answers the call here where the guard must; false leaves it to the bridge.
bool answered(const Call &call)
{
    const std::optional<QString> needed = neededSignature(call);
    if (!needed)
        return true;
    if (call.message.signature() != *needed) {
        return call.fail(
            QDBusError::InvalidArgs,
            QStringLiteral("%1 takes (%2), not (%3).").arg(call.message.member(), *needed, call.message.signature()));
    }
    const QString interface = call.message.interface();
    for (const Requirement &requirement : requirements) {
        if (requirement.interface == interface && !requirement.met(call.object))
            return call.refuse(requirement.why);
    }
    for (const Answer &answer : answers) {
        if (answer.interface == interface && answer.member == call.message.member())
            return answer.answer(call);
    }
    return false;
}

} // namespace

AtSpiCallGuard::AtSpiCallGuard(QDBusVirtualObject *bridge)
    : QDBusVirtualObject(bridge)
    , m_bridge(bridge)
{ }

AtSpiCallGuard::Placement AtSpiCallGuard::tryInstall()
{
    QDBusConnection connection(bridgeConnection);
    if (!connection.isConnected())
        return Placement::NotYet;
    QObject *registered = connection.objectRegisteredAt(objectsPath);
    if (qobject_cast<AtSpiCallGuard *>(registered))
        return Placement::Guarded;
    if (!registered)
        return Placement::NotYet;
    auto *bridge = qobject_cast<QDBusVirtualObject *>(registered);
    if (!bridge)
        return Placement::Impossible;
    qDBusRegisterMetaType<BusReference>();
    qDBusRegisterMetaType<QList<BusReference>>();
    auto *guard = new AtSpiCallGuard(bridge);
    connection.unregisterObject(objectsPath, QDBusConnection::UnregisterNode);
    if (!connection.registerVirtualObject(objectsPath, guard, QDBusConnection::SubPath)) {
        delete guard;
        connection.registerVirtualObject(objectsPath, bridge, QDBusConnection::SubPath);
        return Placement::Impossible;
    }
    return Placement::Guarded;
}

namespace {

// Qt's bridge registers its objects once it has a connection to the
// accessibility bus: within the call that tells the activation observers
// when the bus is there at start, but only when it comes, if it comes later
// (its launcher starts after the program, or is slow to answer). So the guard
// looks again from the event loop while accessibility is wanted (active, or
// asked for by QT_LINUX_ACCESSIBILITY_ALWAYS_ON), with pauses that double
// from 50 ms to 1 s, and says once if it cannot stand in front of the
// bridge: not after 10 s of looking, or not at all.
class GuardPlacer final : public QObject, public QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds firstPause{50};
    static constexpr std::chrono::milliseconds longestPause{1000};
    static constexpr std::chrono::seconds patience{10};

    explicit GuardPlacer(QObject *parent)
        : QObject(parent)
    {
        m_retry.setSingleShot(true);
        connect(&m_retry, &QTimer::timeout, this, &GuardPlacer::look);
        QAccessible::installActivationObserver(this);
    }
    Q_DISABLE_COPY_MOVE(GuardPlacer)
    ~GuardPlacer() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override
    {
        if (active && !m_done) {
            m_pause = firstPause;
            m_retry.start(0);
        }
    }

    void look()
    {
        if (m_done || !(QAccessible::isActive() || qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")))
            return;
        if (!m_looking.isValid())
            m_looking.start();
        switch (AtSpiCallGuard::tryInstall()) {
        case AtSpiCallGuard::Placement::Guarded:
            m_done = true;
            return;
        case AtSpiCallGuard::Placement::Impossible:
            m_done = true;
            say(QStringLiteral("Qt's accessibility bridge is not one the guard can stand in front of: calls from "
                               "screen readers reach it unchecked."));
            return;
        case AtSpiCallGuard::Placement::NotYet:
            break;
        }
        if (std::chrono::milliseconds(m_looking.elapsed()) >= patience)
            say(QStringLiteral("Qt's accessibility bridge has not reached the accessibility bus in %1 s: screen "
                               "readers find the program once it does, and its calls are checked from then on.")
                    .arg(patience.count()));
        m_retry.start(m_pause);
        m_pause = std::min(2 * m_pause, longestPause);
    }

private:
    void say(const QString &line)
    {
        if (m_said)
            return;
        m_said = true;
        std::fprintf(stderr, "pimarok: %s\n", qPrintable(line));
        std::fflush(stderr);
    }

    QTimer m_retry;
    QElapsedTimer m_looking;
    std::chrono::milliseconds m_pause = firstPause;
    bool m_done = false;
    bool m_said = false;
};

} // namespace

void AtSpiCallGuard::install()
{
    // Gone with the application object, and then null.
    static QPointer<GuardPlacer> placer;
    if (!qApp || placer)
        return;
    placer = new GuardPlacer(qApp);
    placer->look();
}

QString AtSpiCallGuard::introspect(const QString &path) const
{
    return m_bridge ? m_bridge->introspect(path) : QString();
}

AtSpiObjectDescription AtSpiCallGuard::describe(const QString &path)
{
    const QString introspection = m_bridge->introspect(path);
    const auto known = m_descriptions.constFind(introspection);
    if (known != m_descriptions.cend())
        return *known;
    // Objects come in a few kinds; a bound keeps an odd bridge from growing
    // this without end.
    if (m_descriptions.size() > 64)
        m_descriptions.clear();
    return *m_descriptions.insert(introspection, parseIntrospection(introspection));
}

bool AtSpiCallGuard::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (!m_bridge)
        return false;
    QAccessibleInterface *object = interfaceAt(message.path());
    // Without an object or an interface the bridge answers nothing, and
    // QtDBus answers for it.
    if (!object || !object->isValid() || message.type() != QDBusMessage::MethodCallMessage
        || message.interface().isEmpty())
        return m_bridge->handleMessage(message, connection);
    const Call call{message, connection, object, describe(message.path()), m_applicationId};
    return answered(call) || m_bridge->handleMessage(message, connection);
}

} // namespace pimarok

#include "atspi_call_guard.moc"

#endif
