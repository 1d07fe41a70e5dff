// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#include "wayland_globals.h"

#include <QGuiApplication>
#include <QPointer>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>

namespace pimarok {

// Asks the compositor for its globals on a private event queue and keeps them by interface name
// for offers() and bind(). The first instance() call settles the answer for good, null included,
// so it must come after the application object is made. Proxies given to own() end in destroy()
// or, at the latest, in release(), which runs at quit and again from the destructor.
WaylandGlobals *WaylandGlobals::instance()
{
    // Guarded: the globals go with the application object, and nothing may
    // reach them through this afterwards.
    static const QPointer<WaylandGlobals> globals = []() -> WaylandGlobals * {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return nullptr;
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        auto *connection
            = native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")) : nullptr;
        if (!connection)
            return nullptr;
        auto *made = new WaylandGlobals(connection, QCoreApplication::instance());
        // The registry's announcements arrive during this roundtrip, so the map is filled before a
        // caller gets the object.
        if (!made->registry || !made->roundtrip()) {
            delete made;
            return nullptr;
        }
        return made;
    }();
    return globals;
}

WaylandGlobals::WaylandGlobals(wl_display *connection, QObject *parent)
    : QObject(parent)
    , display(connection)
{
    // Static, since libwayland keeps the pointer and makes no copy.
    static const wl_registry_listener listener = {&WaylandGlobals::announce, &WaylandGlobals::withdraw};
    queue = wl_display_create_queue(display);
    displayOnQueue = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    if (!queue || !displayOnQueue)
        return;
    // Must precede the request for the registry, which inherits the wrapper's queue; otherwise its
    // first events could land on Qt's.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(displayOnQueue), queue);
    registry = wl_display_get_registry(displayOnQueue);
    if (registry)
        wl_registry_add_listener(registry, &listener, this);
    // Qt closes the connection when the application ends, after quit.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &WaylandGlobals::release);
}

WaylandGlobals::~WaylandGlobals() { release(); }

void WaylandGlobals::release()
{
    // Proxies go before the queue they are attached to. What is destroyed here is also cleared or
    // nulled, so a second run finds nothing to do and leaves the display alone, which may be
    // closed by then.
    for (const auto &[proxy, destroyer] : bound)
        destroyer(proxy);
    bound.clear();
    if (registry)
        wl_registry_destroy(registry);
    registry = nullptr;
    if (displayOnQueue)
        wl_proxy_wrapper_destroy(displayOnQueue);
    displayOnQueue = nullptr;
    if (queue) {
        // Sends the destructor requests made above while the connection is still open.
        wl_display_flush(display);
        wl_event_queue_destroy(queue);
    }
    queue = nullptr;
    globals.clear();
}

void WaylandGlobals::announce(void *data, wl_registry *, std::uint32_t name, const char *interfaceName,
                              std::uint32_t version)
{
    // Of several globals with the same interface, the last announced takes the entry.
    static_cast<WaylandGlobals *>(data)->globals[interfaceName] = Global{name, version};
}

void WaylandGlobals::withdraw(void *data, wl_registry *, std::uint32_t name)
{
    auto &globals = static_cast<WaylandGlobals *>(data)->globals;
    // The compositor withdraws by number while the map is keyed by interface, so the values are
    // searched.
    std::erase_if(globals, [name](const auto &entry) { return entry.second.name == name; });
}

bool WaylandGlobals::offers(const char *interfaceName) const { return globals.find(interfaceName) != globals.end(); }

wl_proxy *WaylandGlobals::bind(const wl_interface *interface, std::uint32_t version)
{
    const auto global = globals.find(interface->name);
    if (global == globals.end() || !registry)
        return nullptr;
    // Asking for 4 where 2 is offered binds 2; binding above the offered version would be a
    // protocol error, which ends the connection.
    return static_cast<wl_proxy *>(
        wl_registry_bind(registry, global->second.name, interface, std::min(version, global->second.version)));
}

// The call returns the number of events dispatched, so 0 is a success too and -1 the failure.
bool WaylandGlobals::roundtrip() { return queue && wl_display_roundtrip_queue(display, queue) >= 0; }

void WaylandGlobals::own(wl_proxy *proxy, void (*destroyer)(wl_proxy *)) { bound[proxy] = destroyer; }

void WaylandGlobals::destroy(wl_proxy *proxy)
{
    const auto owned = bound.find(proxy);
    if (owned == bound.end())
        return;
    owned->second(proxy);
    bound.erase(owned);
    wl_display_flush(display);
}

} // namespace pimarok
