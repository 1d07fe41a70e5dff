// SPDX-FileCopyrightText: 2026 Pimarok developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class QWindow;

namespace pimarok {

class WaylandClientParts;

// A window's decoration object; destroying this destroys it.
class WaylandDecoration
{
    Q_DISABLE_COPY_MOVE(WaylandDecoration)

public:
    WaylandDecoration() = default;
    virtual ~WaylandDecoration() = default;
};

// What the program asks of the compositor itself. It lives in a module of
// its own, which links Qt's WaylandClient module and libwayland-client and is
// loaded only where the platform is Wayland, so that X11 loads none of them;
// the Wayland workarounds' client parts are built into it too.
class WaylandModule
{
    Q_DISABLE_COPY_MOVE(WaylandModule)

public:
    // Whether the compositor offers server-side decorations.
    virtual bool decorationOffered() = 0;
    // The decoration object of `window`, shown and not yet drawn, set to the
    // server-side mode; `answered` gets each of the compositor's answers
    // (whether it frames the window itself), the first before this returns.
    // nullptr where the compositor offers none or the window has no toplevel.
    virtual std::unique_ptr<WaylandDecoration> decorate(QWindow *window, std::function<void(bool)> answered) = 0;
    // Opens the compositor's window menu for `window` at `position`.
    virtual bool showWindowMenu(QWindow *window, QPoint position) = 0;
    // The parts of the Wayland workarounds that speak libwayland-client.
    virtual WaylandClientParts *workaroundParts() = 0;

protected:
    WaylandModule() = default;
    ~WaylandModule() = default;
};

// The module, loaded on first use and kept to the end; nullptr off Wayland
// or where it cannot be loaded.
WaylandModule *waylandModule();
// The module's workaround parts; nullptr where there is no module.
WaylandClientParts *waylandWorkaroundParts();

} // namespace pimarok

// The module's one entry.
extern "C" pimarok::WaylandModule *pimarok_wayland_module();
