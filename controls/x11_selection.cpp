// SPDX-FileCopyrightText: 2026 Pimarok developers
//
// SPDX-License-Identifier: MIT

#include "x11_selection.h"

#include <QGuiApplication>

#ifdef PIMAROK_XCB

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <poll.h>

namespace pimarok {

namespace {

using Clock = std::chrono::steady_clock;

// xcb hands out replies and events as malloc'd blocks, so they must go back through free(), not
// delete.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template<typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

// Closing the connection also makes the server destroy the window made on it, so no path out of a
// read has to clean that up.
struct Disconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// Requests and waits on one connection that the caller owns and must keep open for longer than
// this object. The deadline is a fixed point in time, so successive calls to next() share one
// allowance instead of each starting afresh. As next() throws away events it was not asked for,
// the connection must not be one that other code reads events from.
class Transfer
{
public:
    Transfer(xcb_connection_t *connection, Clock::time_point deadline)
        : m_connection(connection)
        , m_deadline(deadline)
    { }

    xcb_atom_t atom(QByteArrayView name) const
    {
        // The false asks the server to create the atom if nobody has used the name yet, so
        // XCB_NONE comes back only when the request itself fails.
        const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, false, uint16_t(name.size()), name.data()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_NONE);
    }

    // The next event that `wanted` takes, or none once the deadline has
    // passed; the others are dropped. Waits in poll(), not by turns.
    template<typename Wanted>
    Owned<xcb_generic_event_t> next(Wanted wanted) const
    {
        for (;;) {
            // The queue is emptied before poll(): xcb may have read events off the socket along
            // with an earlier reply, and poll() would not report those.
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                Owned<xcb_generic_event_t> owned(event);
                if (wanted(event))
                    return owned;
            }
            if (xcb_connection_has_error(m_connection))
                return nullptr;
            // Rounded up, so that a remaining 0.4 ms waits for 1 ms instead of counting as
            // expired.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(m_deadline - Clock::now());
            if (left.count() <= 0)
                return nullptr;
            pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            // A signal that interrupts the wait is no failure; the loop works out the time left
            // anew.
            if (poll(&socket, 1, int(left.count())) < 0 && errno != EINTR)
                return nullptr;
        }
    }

    struct Part
    {
        xcb_atom_t type = XCB_NONE;
        uint8_t format = 0;
        QByteArray bytes;
        // Set when the server still held bytes past the four-byte units that were read.
        bool more = false;
    };

    // Reads the property and deletes it (which tells an incremental sender
    // to send its next part), keeping at most `room` bytes of it.
    std::optional<Part> take(xcb_window_t window, xcb_atom_t property, qsizetype room) const
    {
        // The protocol counts the length in four-byte units, so it is rounded up: a room of 10
        // asks for 3 units, up to 12 bytes, and the copy below is cut back to 10.
        const auto longs = uint32_t((room + 3) / 4);
        const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, true, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs),
            nullptr));
        if (!reply)
            return std::nullopt;
        Part part{reply->type, reply->format, {}, reply->bytes_after > 0};
        const int length = xcb_get_property_value_length(reply.get());
        part.bytes = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                std::min<qsizetype>(length, room));
        // The server honours the delete flag of a read only when the read reached the end of the
        // value. After a partial read the property is still there and has to be deleted
        // explicitly.
        if (reply->bytes_after > 0)
            xcb_delete_property(m_connection, window, property);
        return part;
    }

private:
    xcb_connection_t *m_connection;
    Clock::time_point m_deadline;
};

// The bytes without a UTF-8 sequence that the cut left unfinished.
QByteArray wholeSequences(QByteArray bytes)
{
    // Steps back over at most four bytes to the last lead byte and compares the length it
    // announces with what is there. With "abc" followed by E2 82, lead stops at 3, the sequence
    // needs 3 bytes, and 3 + 3 exceeds 5, so "abc" is left. A complete last sequence stays.
    qsizetype lead = bytes.size();
    for (int back = 0; back < 4 && lead > 0; ++back) {
        const auto unit = uchar(bytes.at(lead - 1));
        --lead;
        if ((unit & 0xc0) != 0x80) {
            const int length = unit < 0x80 ? 1 : unit >= 0xf0 ? 4 : unit >= 0xe0 ? 3 : unit >= 0xc0 ? 2 : 1;
            if (lead + length > bytes.size())
                bytes.truncate(lead);
            break;
        }
    }
    return bytes;
}

// The root list can only be walked in order; a number past its end gives null.
xcb_screen_t *screenOf(xcb_connection_t *connection, int number)
{
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; roots.rem && i < number; ++i)
        xcb_screen_next(&roots);
    return roots.rem ? roots.data : nullptr;
}

} // namespace

// Nothing is returned when the connection fails, the selection has no owner or the deadline
// passes; an empty string is returned when the owner answered but offered no usable text form.
std::optional<QString> readX11Selection(QByteArrayView selectionName, qsizetype maxBytes,
                                        std::chrono::milliseconds patience)
{
    const Clock::time_point deadline = Clock::now() + patience;
    int screenNumber = 0;
    // xcb_connect returns an object even on failure, which must be disconnected as well, so it is
    // owned before the error check.
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    xcb_connection_t *const c = connection.get();
    const Transfer transfer(c, deadline);
    xcb_screen_t *screen = screenOf(c, screenNumber);
    const xcb_atom_t selection = transfer.atom(selectionName);
    const xcb_atom_t incremental = transfer.atom("INCR");
    const xcb_atom_t property = transfer.atom("PIMAROK_PASTE");
    if (!screen || selection == XCB_NONE)
        return std::nullopt;
    const Owned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (!owner || owner->owner == XCB_NONE)
        return std::nullopt;

    // The owner delivers its answer into a property of this window, which is never shown. Property
    // changes are selected at creation, before any request, so that no part of an incremental
    // transfer goes unnoticed.
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);

    const auto newValue = [&](xcb_generic_event_t *event) {
        // The top bit marks events sent by another client, as an owner's SelectionNotify is: 31
        // arrives as 159, and the mask restores 31.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notice = reinterpret_cast<xcb_property_notify_event_t *>(event);
        return notice->window == window && notice->atom == property && notice->state == XCB_PROPERTY_NEW_VALUE;
    };
    const auto converted = [&](xcb_generic_event_t *event) {
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto *notice = reinterpret_cast<xcb_selection_notify_event_t *>(event);
        return notice->requestor == window && notice->selection == selection;
    };

    // UTF-8 by either name the owners use, then Latin-1, each asked only
    // where the one before was refused: an owner that says nothing has used
    // up the deadline already.
    for (const QByteArrayView targetName :
         {QByteArrayView("UTF8_STRING"), QByteArrayView("text/plain;charset=utf-8"), QByteArrayView("STRING")}) {
        const xcb_atom_t target = targetName == "STRING" ? xcb_atom_t(XCB_ATOM_STRING) : transfer.atom(targetName);
        xcb_convert_selection(c, window, selection, target, property, XCB_CURRENT_TIME);
        xcb_flush(c);
        const Owned<xcb_generic_event_t> answer = transfer.next(converted);
        if (!answer)
            return std::nullopt;
        // An answer without a property is the owner's refusal of this target.
        if (reinterpret_cast<xcb_selection_notify_event_t *>(answer.get())->property == XCB_NONE)
            continue;
        std::optional<Transfer::Part> part = transfer.take(window, property, maxBytes);
        if (!part)
            return std::nullopt;
        QByteArray bytes;
        // The INCR value is only an announcement. Its own change notice came before the
        // SelectionNotify and was dropped while waiting for that, so newValue here meets only real
        // parts.
        if (part->type == incremental) {
            // Each part follows the deletion of the one before; an empty one ends it.
            xcb_flush(c);
            while (bytes.size() < maxBytes) {
                if (!transfer.next(newValue))
                    return std::nullopt;
                part = transfer.take(window, property, maxBytes - bytes.size());
                // A deletion queued by take() must reach the owner before the next wait, or
                // neither side would move.
                xcb_flush(c);
                if (!part)
                    return std::nullopt;
                if (part->bytes.isEmpty() && !part->more)
                    break;
                bytes += part->bytes;
            }
        } else if (part->format == 8) {
            bytes = part->bytes;
        } else {
            continue;
        }
        if (target == XCB_ATOM_STRING)
            return QString::fromLatin1(bytes);
        // Only text that filled the limit can have been cut, so shorter text is decoded as it
        // came.
        return QString::fromUtf8(bytes.size() >= maxBytes ? wholeSequences(bytes) : bytes);
    }
    return QString();
}

bool x11SelectionHasOwner(QByteArrayView selectionName)
{
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get()))
        return false;
    // The deadline may be already due, since only next() looks at it and it is not called here.
    const Transfer transfer(connection.get(), Clock::now());
    const xcb_atom_t selection = transfer.atom(selectionName);
    const Owned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection.get(), xcb_get_selection_owner(connection.get(), selection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

// Under another Qt platform, such as Wayland, this is false even though xcb was built in.
bool x11SelectionsAvailable() { return QGuiApplication::platformName() == QLatin1StringView("xcb"); }

} // namespace pimarok

#else

namespace pimarok {

// Without xcb the same three functions exist, so callers need no conditional code: nothing can be
// read, owned or available.
std::optional<QString> readX11Selection(QByteArrayView, qsizetype, std::chrono::milliseconds) { return std::nullopt; }

bool x11SelectionHasOwner(QByteArrayView) { return false; }

bool x11SelectionsAvailable() { return false; }

} // namespace pimarok

#endif
