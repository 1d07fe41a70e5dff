// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "silent_buses.h"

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

// Whether the bus at `addresses` takes a connection and then says nothing
// to the first step of its handshake before `deadline`.
bool isSilent(std::string_view addresses, Clock::time_point deadline)
{
    const std::optional<Socket> address = socketOf(addresses);
    if (!address)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const std::unique_ptr<const int, void (*)(const int *)> closer(&fd, [](const int *f) { ::close(*f); });
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address->address), address->length) < 0)
        return errno == EAGAIN || errno == EINPROGRESS; // a full backlog: no one takes connections
    std::string hello("\0AUTH EXTERNAL ", 15);
    for (const char digit : std::to_string(::getuid())) {
        static constexpr char hex[] = "0123456789abcdef";
        hello += hex[uchar(digit) >> 4];
        hello += hex[uchar(digit) & 0xf];
    }
    hello += "\r\n";
    if (::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != ssize_t(hello.size()))
        return false;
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
    if (!accessibility.empty() && isSilent(accessibility, start + milliseconds(900))) {
        ::setenv("AT_SPI_BUS_ADDRESS", refusedAddress, 1);
        say("the accessibility bus takes connections but does not answer: the program runs without it, and screen "
            "readers do not reach it until it is started again.");
    }
}

} // namespace pimarok

#endif
