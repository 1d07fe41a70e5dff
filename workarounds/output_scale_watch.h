// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "qt_wayland_faults.h"

#if PIMAROK_QT_KEEPS_OLD_BUFFER_SCALE

#include <QObject>

#include <cstdint>
#include <map>

class QSocketNotifier;
struct wl_display;
struct wl_output;
struct wl_registry;

namespace pimarok {

// Hears every scale that the Wayland compositor gives its outputs, on a
// connection of its own: Qt 6.4 reports no change when an output's scale
// changes alone (GNOME's default layout keeps the output's geometry), so the
// BufferScaleKeeper learns it here. Reads only when the compositor speaks.
// One of the Wayland client parts, in the Wayland module only.
class OutputScaleWatch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutputScaleWatch)

public:
    explicit OutputScaleWatch(QObject *parent);
    ~OutputScaleWatch() override;

signals:
    // An output's scale changed.
    void scaleChanged();

private:
    struct Output
    {
        wl_output *output = nullptr;
        std::int32_t pending = 1;
        std::int32_t scale = 1;
        bool heard = false;
    };

    Output *find(wl_output *output);
    void readEvents();
    void disconnectFromCompositor();
    static void announce(void *data, wl_registry *registry, std::uint32_t name, const char *interfaceName,
                         std::uint32_t version);
    static void withdraw(void *data, wl_registry *registry, std::uint32_t name);
    static void scaled(void *data, wl_output *output, std::int32_t factor);
    static void done(void *data, wl_output *output);

    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    QSocketNotifier *notifier = nullptr;
    std::map<std::uint32_t, Output> outputs;
};

} // namespace pimarok

#endif
