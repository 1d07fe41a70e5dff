// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

// A Wayland compositor of the least kind, for one test: it shows one
// xdg-shell window to no one and, once the window has drawn its first frame,
// sends it a storm of configures that a real compositor sends only by
// mistake or malice: states the window refuses (maximised, full screen,
// both), sizes of 0 x 0, 1 x 1 and 65535 x 65535, and output scales of 10
// and 1. It sends them in batches, each after the window has answered the
// last, then one plain configure, and once that is answered prints on one
// line, as JSON, what the window did: how many configures it got and how
// many acknowledgements it sent, the requests of its toplevel meanwhile, and
// its size at the end. Then it keeps the window until it is ended.
//
// Usage: storm_compositor SOCKET CONFIGURES

#include <wayland-server.h>

#include "xdg-shell-server-protocol.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A window may take only the last configure of those waiting, so the batches
// end on each state and size in turn: 97 is prime to the 4 states and 5 sizes.
constexpr int Batch = 97;
// Every so many batches the output's scale changes.
constexpr int BatchesPerScale = 10;

struct Size
{
    std::int32_t width;
    std::int32_t height;
};

constexpr std::array<Size, 5> Sizes = {{{0, 0}, {1, 1}, {65535, 65535}, {0, 0}, {800, 600}}};
// No scale of 0: at that Qt's plugin (6.4.2 and 6.8.2 alike) maps a buffer of
// no size and crashes, a fault of Qt's that the program does not yet answer.
constexpr std::array<std::int32_t, 2> Scales = {10, 1};

struct Storm
{
    wl_display *display = nullptr;
    int configures = 0;
    std::vector<wl_resource *> outputs;
    wl_resource *surface = nullptr;
    wl_resource *xdgSurface = nullptr;
    wl_resource *toplevel = nullptr;
    wl_resource *pendingBuffer = nullptr;
    bool mapped = false;
    bool storming = false;
    bool finished = false;
    bool finalAnswered = false;
    bool reported = false;
    std::uint32_t serial = 0;
    std::uint32_t awaited = 0;
    int sent = 0;
    int acked = 0;
    int batches = 0;
    std::int32_t scale = 1;
    std::map<std::string, int> requests;
    Size geometry = {0, 0};
    Size minimum = {0, 0};
    Size maximum = {0, 0};
    Size buffer = {0, 0};
    std::int32_t bufferScale = 1;
    std::int32_t pendingBufferScale = 1;
};

// The one storm, made by main().
Storm *storm = nullptr;

void count(const char *request)
{
    if (storm->storming)
        ++storm->requests[request];
}

void sendScale(std::int32_t scale)
{
    storm->scale = scale;
    for (wl_resource *output : storm->outputs) {
        wl_output_send_scale(output, scale);
        wl_output_send_done(output);
    }
}

// `stormed`: one of the storm's, counted, unlike a new window's first.
void sendConfigure(Size size, std::initializer_list<std::uint32_t> states, bool stormed = true)
{
    // A window made anew (Qt 6.4's for a new scale) gets the rest once shown.
    if (!storm->toplevel || !storm->xdgSurface)
        return;
    wl_array array;
    wl_array_init(&array);
    for (std::uint32_t state : states)
        *static_cast<std::uint32_t *>(wl_array_add(&array, sizeof state)) = state;
    xdg_toplevel_send_configure(storm->toplevel, size.width, size.height, &array);
    wl_array_release(&array);
    storm->awaited = ++storm->serial;
    xdg_surface_send_configure(storm->xdgSurface, storm->serial);
    if (storm->storming && stormed)
        ++storm->sent;
}

// The refused states and the odd sizes in turn, so that every pair comes.
void sendBatch()
{
    if (storm->batches % BatchesPerScale == 0)
        sendScale(Scales[static_cast<std::size_t>(storm->batches / BatchesPerScale) % Scales.size()]);
    ++storm->batches;
    for (int i = 0; i < Batch && storm->sent < storm->configures; ++i) {
        const Size size = Sizes[static_cast<std::size_t>(storm->sent) % Sizes.size()];
        switch (storm->sent % 4) {
        case 0:
            sendConfigure(size, {XDG_TOPLEVEL_STATE_MAXIMIZED, XDG_TOPLEVEL_STATE_ACTIVATED});
            break;
        case 1:
            sendConfigure(size, {XDG_TOPLEVEL_STATE_FULLSCREEN});
            break;
        case 2:
            sendConfigure(size, {XDG_TOPLEVEL_STATE_MAXIMIZED, XDG_TOPLEVEL_STATE_FULLSCREEN});
            break;
        default:
            sendConfigure(size, {XDG_TOPLEVEL_STATE_MAXIMIZED});
            break;
        }
    }
}

void report()
{
    std::string requests;
    for (const auto &[name, times] : storm->requests)
        requests += (requests.empty() ? "" : ", ") + ("\"" + name + "\": " + std::to_string(times));
    std::printf("{\"configures\": %d, \"acked\": %d, \"requests\": {%s}, \"geometry\": [%d, %d], "
                "\"minimum\": [%d, %d], \"maximum\": [%d, %d], \"buffer\": [%d, %d], \"buffer_scale\": %d}\n",
                storm->sent, storm->acked, requests.c_str(), storm->geometry.width, storm->geometry.height,
                storm->minimum.width, storm->minimum.height, storm->maximum.width, storm->maximum.height,
                storm->buffer.width, storm->buffer.height, storm->bufferScale);
    std::fflush(stdout);
    storm->reported = true;
}

// A window may answer only the last of several configures.
void advance()
{
    if (storm->sent < storm->configures) {
        sendBatch();
    } else if (!storm->finished) {
        // Back to a plain window at scale 1: it must still answer.
        storm->finished = true;
        sendScale(1);
        sendConfigure({0, 0}, {XDG_TOPLEVEL_STATE_ACTIVATED});
    } else {
        // Sent again to a window made anew before it answered.
        sendConfigure({0, 0}, {XDG_TOPLEVEL_STATE_ACTIVATED});
    }
}

void answered(std::uint32_t serial)
{
    if (storm->storming)
        ++storm->acked;
    if (!storm->mapped || serial != storm->awaited)
        return;
    if (storm->finished)
        // Reported once it has drawn itself after this one.
        storm->finalAnswered = true;
    else
        advance();
}

void committed()
{
    storm->bufferScale = storm->pendingBufferScale;
    if (storm->pendingBuffer) {
        if (wl_shm_buffer *shm = wl_shm_buffer_get(storm->pendingBuffer))
            storm->buffer = {wl_shm_buffer_get_width(shm), wl_shm_buffer_get_height(shm)};
        wl_buffer_send_release(storm->pendingBuffer);
        storm->pendingBuffer = nullptr;
        if (!storm->mapped) {
            storm->mapped = true;
            storm->storming = true;
            // On the outputs of the window's own client: a client may have
            // another connection that watches the outputs too.
            for (wl_resource *output : storm->outputs)
                if (wl_resource_get_client(output) == wl_resource_get_client(storm->surface))
                    wl_surface_send_enter(storm->surface, output);
            advance();
        }
    }
    if (storm->finalAnswered && !storm->reported)
        report();
}

void destroyResource(wl_client *, wl_resource *resource) { wl_resource_destroy(resource); }

// The window's objects as the client destroys them, so that nothing is sent
// to them any more.
void forgetSurface(wl_resource *resource)
{
    if (resource == storm->surface) {
        storm->surface = nullptr;
        storm->pendingBuffer = nullptr;
    }
}

void forgetXdgSurface(wl_resource *resource)
{
    if (resource == storm->xdgSurface)
        storm->xdgSurface = nullptr;
}

void forgetToplevel(wl_resource *resource)
{
    if (resource == storm->toplevel) {
        storm->toplevel = nullptr;
        storm->mapped = false;
    }
}

// The requests the test does not look at.
template<typename... Arguments>
void ignore(wl_client *, wl_resource *, Arguments...)
{ }

const struct wl_region_interface regionImplementation
    = {destroyResource, ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>,
       ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>};

void attach(wl_client *, wl_resource *surface, wl_resource *buffer, std::int32_t, std::int32_t)
{
    if (surface == storm->surface)
        storm->pendingBuffer = buffer;
}

void frame(wl_client *client, wl_resource *, std::uint32_t callback)
{
    // Drawn at once: the window may draw its next frame whenever it likes.
    wl_resource *done = wl_resource_create(client, &wl_callback_interface, 1, callback);
    wl_callback_send_done(done, 0);
    wl_resource_destroy(done);
}

void commit(wl_client *, wl_resource *surface)
{
    if (surface == storm->surface)
        committed();
}

void setBufferScale(wl_client *, wl_resource *surface, std::int32_t scale)
{
    if (surface == storm->surface)
        storm->pendingBufferScale = scale;
}

// Named, since later versions of the protocol add requests, which are never
// called at the versions offered here.
const struct wl_surface_interface surfaceImplementation = {
    .destroy = destroyResource,
    .attach = attach,
    .damage = ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>,
    .frame = frame,
    .set_opaque_region = ignore<wl_resource *>,
    .set_input_region = ignore<wl_resource *>,
    .commit = commit,
    .set_buffer_transform = ignore<std::int32_t>,
    .set_buffer_scale = setBufferScale,
    .damage_buffer = ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>,
};

void createSurface(wl_client *client, wl_resource *resource, std::uint32_t id)
{
    wl_resource *surface = wl_resource_create(client, &wl_surface_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(surface, &surfaceImplementation, nullptr, forgetSurface);
}

void createRegion(wl_client *client, wl_resource *, std::uint32_t id)
{
    wl_resource *region = wl_resource_create(client, &wl_region_interface, 1, id);
    wl_resource_set_implementation(region, &regionImplementation, nullptr, nullptr);
}

const struct wl_compositor_interface compositorImplementation = {createSurface, createRegion};

void bindCompositor(wl_client *client, void *, std::uint32_t version, std::uint32_t id)
{
    wl_resource *resource = wl_resource_create(client, &wl_compositor_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &compositorImplementation, nullptr, nullptr);
}

const struct wl_output_interface outputImplementation = {};

void forgetOutput(wl_resource *resource) { std::erase(storm->outputs, resource); }

void bindOutput(wl_client *client, void *, std::uint32_t version, std::uint32_t id)
{
    wl_resource *resource = wl_resource_create(client, &wl_output_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &outputImplementation, nullptr, forgetOutput);
    wl_output_send_geometry(resource, 0, 0, 340, 190, WL_OUTPUT_SUBPIXEL_UNKNOWN, "Pimarok", "Storm",
                            WL_OUTPUT_TRANSFORM_NORMAL);
    wl_output_send_mode(resource, WL_OUTPUT_MODE_CURRENT, 1280, 720, 60000);
    wl_output_send_scale(resource, storm->scale);
    wl_output_send_done(resource);
    storm->outputs.push_back(resource);
}

void setParent(wl_client *, wl_resource *, wl_resource *) { count("set_parent"); }
void setTitle(wl_client *, wl_resource *, const char *) { count("set_title"); }
void setAppId(wl_client *, wl_resource *, const char *) { count("set_app_id"); }
void showWindowMenu(wl_client *, wl_resource *, wl_resource *, std::uint32_t, std::int32_t, std::int32_t)
{
    count("show_window_menu");
}
void move(wl_client *, wl_resource *, wl_resource *, std::uint32_t) { count("move"); }
void resize(wl_client *, wl_resource *, wl_resource *, std::uint32_t, std::uint32_t) { count("resize"); }
void setMaxSize(wl_client *, wl_resource *, std::int32_t width, std::int32_t height)
{
    count("set_max_size");
    storm->maximum = {width, height};
}
void setMinSize(wl_client *, wl_resource *, std::int32_t width, std::int32_t height)
{
    count("set_min_size");
    storm->minimum = {width, height};
}
void setMaximized(wl_client *, wl_resource *) { count("set_maximized"); }
void unsetMaximized(wl_client *, wl_resource *) { count("unset_maximized"); }
void setFullscreen(wl_client *, wl_resource *, wl_resource *) { count("set_fullscreen"); }
void unsetFullscreen(wl_client *, wl_resource *) { count("unset_fullscreen"); }
void setMinimized(wl_client *, wl_resource *) { count("set_minimized"); }

const struct xdg_toplevel_interface toplevelImplementation = {
    destroyResource, setParent,    setTitle,       setAppId,      showWindowMenu,  move,         resize, setMaxSize,
    setMinSize,      setMaximized, unsetMaximized, setFullscreen, unsetFullscreen, setMinimized,
};

void getToplevel(wl_client *client, wl_resource *resource, std::uint32_t id)
{
    storm->toplevel = wl_resource_create(client, &xdg_toplevel_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(storm->toplevel, &toplevelImplementation, nullptr, forgetToplevel);
    storm->xdgSurface = resource;
    storm->surface = static_cast<wl_resource *>(wl_resource_get_user_data(resource));
    sendConfigure({0, 0}, {}, false);
}

void getPopup(wl_client *, wl_resource *, std::uint32_t, wl_resource *, wl_resource *) { }

void setWindowGeometry(wl_client *, wl_resource *, std::int32_t, std::int32_t, std::int32_t width, std::int32_t height)
{
    storm->geometry = {width, height};
}

void ackConfigure(wl_client *, wl_resource *, std::uint32_t serial) { answered(serial); }

const struct xdg_surface_interface xdgSurfaceImplementation
    = {destroyResource, getToplevel, getPopup, setWindowGeometry, ackConfigure};

void getXdgSurface(wl_client *client, wl_resource *resource, std::uint32_t id, wl_resource *surface)
{
    wl_resource *xdgSurface = wl_resource_create(client, &xdg_surface_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(xdgSurface, &xdgSurfaceImplementation, surface, forgetXdgSurface);
}

const struct xdg_positioner_interface positionerImplementation = {
    .destroy = destroyResource,
    .set_size = ignore<std::int32_t, std::int32_t>,
    .set_anchor_rect = ignore<std::int32_t, std::int32_t, std::int32_t, std::int32_t>,
    .set_anchor = ignore<std::uint32_t>,
    .set_gravity = ignore<std::uint32_t>,
    .set_constraint_adjustment = ignore<std::uint32_t>,
    .set_offset = ignore<std::int32_t, std::int32_t>,
};

void createPositioner(wl_client *client, wl_resource *resource, std::uint32_t id)
{
    wl_resource *positioner
        = wl_resource_create(client, &xdg_positioner_interface, wl_resource_get_version(resource), id);
    wl_resource_set_implementation(positioner, &positionerImplementation, nullptr, nullptr);
}

const struct xdg_wm_base_interface wmBaseImplementation
    = {destroyResource, createPositioner, getXdgSurface, ignore<std::uint32_t>};

void bindWmBase(wl_client *client, void *, std::uint32_t version, std::uint32_t id)
{
    wl_resource *resource = wl_resource_create(client, &xdg_wm_base_interface, static_cast<int>(version), id);
    wl_resource_set_implementation(resource, &wmBaseImplementation, nullptr, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOCKET CONFIGURES\n", argv[0]);
        return 2;
    }
    Storm state;
    storm = &state;
    storm->configures = std::atoi(argv[2]);
    storm->display = wl_display_create();
    if (wl_display_add_socket(storm->display, argv[1]) != 0) {
        std::perror("storm_compositor: socket");
        return 1;
    }
    wl_display_init_shm(storm->display);
    wl_global_create(storm->display, &wl_compositor_interface, 4, nullptr, bindCompositor);
    wl_global_create(storm->display, &wl_output_interface, 2, nullptr, bindOutput);
    wl_global_create(storm->display, &xdg_wm_base_interface, 1, nullptr, bindWmBase);
    std::printf("ready\n");
    std::fflush(stdout);
    wl_display_run(storm->display);
    wl_display_destroy(storm->display);
    return 0;
}
