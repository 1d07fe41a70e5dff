// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "output_scale_watch.h"

#if PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE

#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace pimarok {

namespace {

// wl_output's version 2 has the scale and the done event.
constexpr std::uint32_t OutputVersion = 2;

// Listens to the compositor on a Wayland connection of its own and emits scaleChanged when a known
// output takes another scale. announce and withdraw keep the map of outputs by registry name,
// scaled stores a pending factor and done makes it current. The constructor blocks for two
// roundtrips; from then on a socket notifier drives readEvents.
void ignoreGeometry(void *, wl_output *, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char *, const char *, std::int32_t)
{ }

void ignoreMode(void *, wl_output *, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) { }

// Fills the places of the name and description events, which an output bound at version 2 does not
// send.
void ignoreText(void *, wl_output *, const char *) { }

} // namespace

OutputScaleWatch::OutputScaleWatch(QObject *parent)
    : QObject(parent)
{
    // The compositor that Qt speaks to, named as Qt found it.
    display = wl_display_connect(nullptr);
    // Without a connection the object stays idle and emits nothing.
    if (!display)
        return;
    // Static because libwayland keeps the pointer to a listener and does not copy it.
    static const wl_registry_listener registryListener{&OutputScaleWatch::announce, &OutputScaleWatch::withdraw};
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, this);
    // The outputs, then their first scales.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
        disconnectFromCompositor();
        return;
    }
    notifier = new QSocketNotifier(wl_display_get_fd(display), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &OutputScaleWatch::readEvents);
}

OutputScaleWatch::~OutputScaleWatch() { disconnectFromCompositor(); }

void OutputScaleWatch::disconnectFromCompositor()
{
    // Disconnecting closes the descriptor the notifier watches, so the notifier is turned off
    // first. The proxies go before their display.
    if (notifier)
        notifier->setEnabled(false);
    for (auto &[name, output] : outputs)
        wl_output_destroy(output.output);
    outputs.clear();
    if (registry)
        wl_registry_destroy(registry);
    // Cleared pointers let the destructor call this again after a failed read.
    registry = nullptr;
    if (display)
        wl_display_disconnect(display);
    display = nullptr;
}

void OutputScaleWatch::readEvents()
{
    // This waits when no events are there, so it runs only once the socket is readable.
    if (wl_display_dispatch(display) < 0)
        disconnectFromCompositor(); // the compositor is gone; Qt says so
}

void OutputScaleWatch::announce(void *data, wl_registry *registry, std::uint32_t name, const char *interfaceName,
                                std::uint32_t version)
{
    // Binding at a version above the announced one is a protocol error.
    if (std::strcmp(interfaceName, wl_output_interface.name) != 0 || version < OutputVersion)
        return;
    static const wl_output_listener outputListener{&ignoreGeometry,           &ignoreMode, &OutputScaleWatch::done,
                                                   &OutputScaleWatch::scaled, &ignoreText, &ignoreText};
    auto *watch = static_cast<OutputScaleWatch *>(data);
    Output &output = watch->outputs[name];
    output.output = static_cast<wl_output *>(wl_registry_bind(registry, name, &wl_output_interface, OutputVersion));
    wl_output_add_listener(output.output, &outputListener, watch);
}

void OutputScaleWatch::withdraw(void *data, wl_registry *, std::uint32_t name)
{
    auto *watch = static_cast<OutputScaleWatch *>(data);
    // Removals of other kinds of globals arrive here too and are not in the map.
    if (const auto found = watch->outputs.find(name); found != watch->outputs.end()) {
        wl_output_destroy(found->second.output);
        watch->outputs.erase(found);
    }
}

OutputScaleWatch::Output *OutputScaleWatch::find(wl_output *output)
{
    // Output events carry the proxy, not the registry name that keys the map.
    const auto found = std::find_if(outputs.begin(), outputs.end(),
                                    [output](const auto &entry) { return entry.second.output == output; });
    return found == outputs.end() ? nullptr : &found->second;
}

void OutputScaleWatch::scaled(void *data, wl_output *output, std::int32_t factor)
{
    if (Output *known = static_cast<OutputScaleWatch *>(data)->find(output))
        known->pending = std::max(1, factor);
}

// An output's properties are whole with its done event.
void OutputScaleWatch::done(void *data, wl_output *output)
{
    // From scale 1 to 2, pending is 2 and scale still 1, so the signal goes out. A done after a
    // mode change alone finds them equal.
    auto *watch = static_cast<OutputScaleWatch *>(data);
    Output *known = watch->find(output);
    if (!known)
        return;
    // The first scale of an output is no change.
    const bool changed = known->heard && known->pending != known->scale;
    known->heard = true;
    known->scale = known->pending;
    if (changed)
        emit watch->scaleChanged();
}

} // namespace pimarok

#endif
