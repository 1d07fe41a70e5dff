// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "silent_buses.h"

#include "qt_x11_faults.h"

#if QT_VERSION < QT_VERSION_CHECK(6, 12, 0)

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef PIMAROK_XCB
#include <xcb/xcb.h>
#endif

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariantMap>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace pimarok {

namespace {

using Clock = std::chrono::steady_clock;

// An address every D-Bus library refuses at once.
constexpr const char *refusedAddress = "disabled:";

// The socket of the first address of a list such as
// "unix:path=/run/user/1000/bus,guid=…;…", its value unescaped; no value for
// other transports, which are not asked.
struct Socket
{
    sockaddr_un address{};
    socklen_t length = 0;
};

std::optional<Socket> socketOf(std::string_view addresses)
{
    const std::string_view first = addresses.substr(0, addresses.find(';'));
    if (!first.starts_with("unix:"))
        return std::nullopt;
    std::string_view rest = first.substr(5);
    while (!rest.empty()) {
        const std::string_view pair = rest.substr(0, rest.find(','));
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        const bool abstract = pair.starts_with("abstract=");
        if (!abstract && !pair.starts_with("path="))
            continue;
        std::string value;
        for (std::string_view escaped = pair.substr(pair.find('=') + 1); !escaped.empty();) {
            if (escaped.front() == '%' && escaped.size() >= 3) {
                value += char(std::strtol(std::string(escaped.substr(1, 2)).c_str(), nullptr, 16));
                escaped.remove_prefix(3);
            } else {
                value += escaped.front();
                escaped.remove_prefix(1);
            }
        }
        Socket socket;
        socket.address.sun_family = AF_UNIX;
        // An abstract name follows a NUL, and is not ended by one.
        const size_t offset = abstract ? 1 : 0;
        if (value.size() + offset >= sizeof socket.address.sun_path)
            return std::nullopt;
        std::memcpy(socket.address.sun_path + offset, value.data(), value.size());
        socket.length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + value.size() + (abstract ? 0 : 1));
        return socket;
    }
    return std::nullopt;
}

// A connection to the bus at `address` with the first step of its handshake
// sent, or -1; `full` tells of a bus whose backlog is full, which takes no
// connections.
int greet(const Socket &address, bool &full)
{
    full = false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address.address), address.length) < 0) {
        full = errno == EAGAIN || errno == EINPROGRESS;
        ::close(fd);
        return -1;
    }
    std::string hello("\0AUTH EXTERNAL ", 15);
    for (const char digit : std::to_string(::getuid())) {
        static constexpr char hex[] = "0123456789abcdef";
        hello += hex[uchar(digit) >> 4];
        hello += hex[uchar(digit) & 0xf];
    }
    hello += "\r\n";
    if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != ssize_t(hello.size())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the bus at `addresses` takes a connection and then says nothing
// to the first step of its handshake before `deadline`.
bool isSilent(std::string_view addresses, Clock::time_point deadline)
{
    const std::optional<Socket> address = socketOf(addresses);
    if (!address)
        return false;
    bool full = false;
    const int fd = greet(*address, full);
    if (fd < 0)
        return full; // a full backlog: no one takes connections
    const std::unique_ptr<const int, void (*)(const int *)> closer(&fd, [](const int *f) { ::close(*f); });
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return true;
        pollfd answer{fd, POLLIN, 0};
        const int ready = ::poll(&answer, 1, int(left.count()));
        if (ready > 0)
            return false; // any answer, or the bus closing: Qt is not kept waiting
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// The accessibility bus Qt's X11 plugin finds on the root window, as the
// bus launcher puts it there.
std::string accessibilityBusOnRootWindow()
{
#ifdef PIMAROK_XCB
    if (!std::getenv("DISPLAY"))
        return {};
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> closer(connection, xcb_disconnect);
    if (xcb_connection_has_error(connection))
        return {};
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; roots.rem && i < screenNumber; ++i)
        xcb_screen_next(&roots);
    if (!roots.rem)
        return {};
    constexpr std::string_view name("AT_SPI_BUS");
    const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void *)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, uint16_t(name.size()), name.data()),
                              nullptr),
        std::free);
    if (!atom || atom->atom == XCB_NONE)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, void (*)(void *)> value(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, false, roots.data->root, atom->atom, XCB_ATOM_STRING, 0, 1024),
            nullptr),
        std::free);
    if (!value)
        return {};
    return {static_cast<const char *>(xcb_get_property_value(value.get())),
            size_t(xcb_get_property_value_length(value.get()))};
#else
    return {};
#endif
}

void say(const char *line)
{
    std::fprintf(stderr, "pimarok: %s\n", line);
    std::fflush(stderr);
}

// What start-up found of the accessibility bus: the address of one that was
// left out, and whether any address was found at all.
std::string &leftOutAccessibilityBus()
{
    static std::string address;
    return address;
}
bool accessibilityBusFound = false;

// The object that holds the bridge's connection to the accessibility bus,
// a private member of QSpiAccessibleBridge: an explicit instantiation may
// name it. Its class is declared only, and derives from QObject alone.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using BridgeConnection = QAtSpiDBusConnection;
#else
using BridgeConnection = DBusConnection;
#endif
struct BridgeConnectionMember
{
    using Type = BridgeConnection *QSpiAccessibleBridge::*;
    friend Type memberOf(BridgeConnectionMember);
};
BridgeConnectionMember::Type memberOf(BridgeConnectionMember);
template<typename Tag, typename Tag::Type Member>
struct MemberOf
{
    friend typename Tag::Type memberOf(Tag) { return Member; }
};
template struct MemberOf<BridgeConnectionMember, &QSpiAccessibleBridge::dbusConnection>;

// The name Qt's bridge gives its connection to the accessibility bus.
QString bridgeConnectionName() { return QStringLiteral("a11y"); }

// Hands the accessibility bus at `address` to Qt's bridge, through the slot
// the bridge's connection object takes the bus's address with, as when the
// bus launcher answers it; the bridge then registers the program with the
// bus as at start. False where Qt's bridge is not the one measured.
bool handToQtBridge(const QString &address)
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility *accessibility = integration ? integration->accessibility() : nullptr;
    auto *bridge = dynamic_cast<QSpiAccessibleBridge *>(accessibility);
    if (!bridge)
        return false;
    if (!QDBusConnection(bridgeConnectionName()).isConnected()) {
        auto *connection = reinterpret_cast<QObject *>(bridge->*memberOf(BridgeConnectionMember{}));
        if (!connection || connection->metaObject()->indexOfSlot("connectA11yBus(QString)") < 0)
            return false;
        // The refused connection keeps its name, and Qt would be given it again.
        QDBusConnection::disconnectFromBus(bridgeConnectionName());
        QMetaObject::invokeMethod(connection, "connectA11yBus", Qt::DirectConnection, Q_ARG(QString, address));
        if (!QDBusConnection(bridgeConnectionName()).isConnected())
            return false;
    }
    // A bridge that never heard accessibility wanted (StatusFollower; also
    // one connected at start through the root window's address, whose
    // switching on Qt 6.4 lets pass before it listens) is switched on as its
    // own status change would.
    if (!accessibility->isActive())
        QMetaObject::invokeMethod(bridge, "enabledChanged", Qt::DirectConnection, Q_ARG(bool, true));
    return true;
}

// Asks the accessibility bus left out at start, every 2 s, whether it
// answers now, without waiting for it: the first step of the handshake is
// sent, and any answer read when it comes. Once it answers, the bus is handed
// to Qt's bridge.
class LeftOutBusProbe final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds interval{2};

    LeftOutBusProbe(const std::string &address, QObject *parent)
        : QObject(parent)
        , m_address(address)
    {
        connect(&m_timer, &QTimer::timeout, this, &LeftOutBusProbe::ask);
        m_timer.start(interval);
        ask();
    }
    Q_DISABLE_COPY_MOVE(LeftOutBusProbe)
    ~LeftOutBusProbe() override { forget(); }

private:
    void ask()
    {
        forget();
        const std::optional<Socket> socket = socketOf(m_address);
        if (!socket) {
            m_timer.stop();
            return;
        }
        bool full = false;
        m_fd = greet(*socket, full);
        if (m_fd < 0)
            return;
        m_answer = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
        connect(m_answer, &QSocketNotifier::activated, this, &LeftOutBusProbe::read);
    }

    void read()
    {
        char answer[64];
        const ssize_t got = ::recv(m_fd, answer, sizeof answer, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        forget();
        // A bus that closes the connection is not there yet either.
        if (got <= 0)
            return;
        m_timer.stop();
        if (!handToQtBridge(QString::fromStdString(m_address)))
            say("the accessibility bus answers now, but Qt's accessibility bridge does not take it: screen readers "
                "do not reach the program.");
    }

    void forget()
    {
        // Called from the notifier's own signal too: it goes once that returns.
        if (m_answer) {
            m_answer->setEnabled(false);
            m_answer->deleteLater();
        }
        m_answer = nullptr;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    std::string m_address;
    QTimer m_timer;
    QPointer<QSocketNotifier> m_answer;
    int m_fd = -1;
};

// Follows the accessibility status where Qt's bridge does not
// (PIMAROK_QT_MISSES_LATE_ACCESSIBILITY_SWITCH: measured on Qt 6.4.2, Debian
// 12; 6.8.2, Debian 13, follows it itself): once a screen reader switches
// accessibility on while the bridge is off, the bus's address is asked for
// and handed to the bridge. Nothing is done while the bridge is on.
#if PIMAROK_QT_MISSES_LATE_ACCESSIBILITY_SWITCH
class StatusFollower final : public QObject
{
    Q_OBJECT

public:
    explicit StatusFollower(QObject *parent)
        : QObject(parent)
    {
        QDBusConnection::sessionBus().connect(
            QString(), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), this, SLOT(statusChanged(QString, QVariantMap, QStringList)));
    }

private Q_SLOTS:
    void statusChanged(const QString &interface, const QVariantMap &changed, const QStringList &)
    {
        if (interface != QLatin1String("org.a11y.Status") || QAccessible::isActive())
            return;
        // Qt's own rule for wanting accessibility.
        if (!(qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")
              || changed.value(QStringLiteral("IsEnabled")).toBool()
              || changed.value(QStringLiteral("ScreenReaderEnabled")).toBool()))
            return;
        const QDBusMessage ask
            = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                             QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        QDBusConnection::sessionBus().callWithCallback(ask, this, SLOT(addressGiven(QString)));
    }

    void addressGiven(const QString &address)
    {
        if (!QAccessible::isActive() && !address.isEmpty())
            handToQtBridge(address);
    }
};
#endif

// Says once, in one line, when accessibility comes on after a start without
// the accessibility bus: by the probe, the status follower or Qt itself.
class LateBusWatch final : public QObject, public QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    explicit LateBusWatch(QObject *parent)
        : QObject(parent)
    {
        QAccessible::installActivationObserver(this);
    }
    Q_DISABLE_COPY_MOVE(LateBusWatch)
    ~LateBusWatch() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override
    {
        if (!active || m_said || !QDBusConnection(bridgeConnectionName()).isConnected())
            return;
        m_said = true;
        say("the accessibility bus has come: screen readers reach the program from now on.");
    }

private:
    bool m_said = false;
};

} // namespace

void leaveOutSilentBuses()
{
    const Clock::time_point start = Clock::now();
    using std::chrono::milliseconds;
    if (const char *session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        session && isSilent(session, start + milliseconds(450))) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", refusedAddress, 1);
        say("the session bus (D-Bus) takes connections but does not answer: the program runs without it.");
    }
    const char *given = std::getenv("AT_SPI_BUS_ADDRESS");
    const std::string accessibility = given && *given ? std::string(given) : accessibilityBusOnRootWindow();
    accessibilityBusFound = !accessibility.empty();
    if (!accessibility.empty() && isSilent(accessibility, start + milliseconds(900))) {
        leftOutAccessibilityBus() = accessibility;
        ::setenv("AT_SPI_BUS_ADDRESS", refusedAddress, 1);
        say("the accessibility bus takes connections but does not answer: the program runs without it until it "
            "does.");
    }
}

void takeUpLateAccessibilityBus()
{
    if (!qApp)
        return;
    if (!leftOutAccessibilityBus().empty()) {
        new LateBusWatch(qApp);
        new LeftOutBusProbe(leftOutAccessibilityBus(), qApp);
        return;
    }
#if PIMAROK_QT_MISSES_LATE_ACCESSIBILITY_SWITCH
    // Also with the bus there from the start where Qt's bridge is not on:
    // no address on the root window (Wayland), and no screen reader yet.
    new StatusFollower(qApp);
#endif
    // A bus found at start is Qt's alone; without a session bus there is no
    // launcher to wait for.
    if (accessibilityBusFound)
        return;
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected() || !session.interface()
        || session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")))
        return;
    new LateBusWatch(qApp);
}

} // namespace pimarok

#include "silent_buses.moc"

#endif
