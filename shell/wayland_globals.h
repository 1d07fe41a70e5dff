// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <cstdint>
#include <map>
#include <string>

struct wl_display;
struct wl_event_queue;
struct wl_interface;
struct wl_proxy;
struct wl_registry;

namespace pimarok {

// The globals that the Wayland compositor offers on Qt's own connection,
// read once at start-up, before any window is shown. The registry and what is
// bound through it live on an event queue of their own, so that Qt's queue
// never sees their events. Ends with the application, before Qt closes the
// connection.
class WaylandGlobals final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WaylandGlobals)

public:
    // The compositor's globals; nullptr where the platform is not Wayland or
    // the compositor cannot be asked.
    static WaylandGlobals *instance();

    ~WaylandGlobals() override;

    bool offers(const char *interfaceName) const;
    // Binds a global at `version` or the compositor's own, whichever is lower;
    // nullptr if it is not offered.
    wl_proxy *bind(const wl_interface *interface, std::uint32_t version);
    // Sends what is pending and waits until the compositor has answered it,
    // handing the answers on this queue to their listeners. False if the
    // connection failed.
    bool roundtrip();
    // Takes `proxy`, made on this queue, and destroys it by `destroyer` (the
    // protocol's destructor request) at the latest when the application quits.
    void own(wl_proxy *proxy, void (*destroyer)(wl_proxy *));
    // Destroys an owned proxy now.
    void destroy(wl_proxy *proxy);

private:
    struct Global
    {
        std::uint32_t name;
        std::uint32_t version;
    };

    WaylandGlobals(wl_display *display, QObject *parent);
    void release();
    static void announce(void *data, wl_registry *registry, std::uint32_t name, const char *interfaceName,
                         std::uint32_t version);
    static void withdraw(void *data, wl_registry *registry, std::uint32_t name);

    wl_display *const display;
    wl_event_queue *queue = nullptr;
    wl_display *displayOnQueue = nullptr;
    wl_registry *registry = nullptr;
    std::map<std::string, Global, std::less<>> globals;
    std::map<wl_proxy *, void (*)(wl_proxy *)> bound;
};

} // namespace pimarok
