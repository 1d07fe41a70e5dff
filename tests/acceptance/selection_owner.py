#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""An X11 selection owner that behaves as it is told, for the paste tests:

    selection_owner.py BEHAVIOUR SELECTION TEXT [COUNT]

owns SELECTION (CLIPBOARD, PRIMARY) with TEXT repeated COUNT times, says
"ready" on its output once it owns it, and answers requests for the text so:

- answers: at once, whole;
- silent: never (it owns the selection and reads nothing);
- targets: tells what it offers, and never sends the text;
- slow: sends the text after SLOW seconds;
- drip: sends the text incrementally, one part every DRIP seconds;
- incremental: sends the text incrementally, as fast as it is taken.
"""

import sys
import time

from Xlib import X, Xatom, display
from Xlib.protocol import event

SLOW = 3.0
DRIP = 4.9
PART = 64 * 1024  # well under the largest request without BIG-REQUESTS


def ident(window):
    return window if isinstance(window, int) else window.id


def main():
    behaviour, selection_name, text = sys.argv[1], sys.argv[2], sys.argv[3]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    data = text.encode("utf-8") * count
    server = display.Display()
    server.set_error_handler(lambda *_: None)  # a requestor that has gone is no fault of ours
    window = server.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    selection = server.intern_atom(selection_name)
    targets = server.intern_atom("TARGETS")
    utf8 = server.intern_atom("UTF8_STRING")
    utf8_mime = server.intern_atom("text/plain;charset=utf-8")
    incr = server.intern_atom("INCR")
    window.set_selection_owner(selection, X.CurrentTime)
    server.sync()
    if server.get_selection_owner(selection) != window:
        sys.exit("did not get the selection")
    print("ready", flush=True)
    if behaviour == "silent":
        while True:
            time.sleep(3600)

    transfers = {}  # (requestor id, property) -> what is left to send

    def notify(request, prop):
        answer = event.SelectionNotify(time=request.time, requestor=request.requestor, selection=request.selection,
                                       target=request.target, property=prop)
        server.create_resource_object("window", request.requestor).send_event(answer)
        server.flush()

    while True:
        request = server.next_event()
        if request.type == X.PropertyNotify and request.state == X.PropertyDelete:
            key = (ident(request.window), request.atom)
            if key in transfers:
                if behaviour == "drip":
                    time.sleep(DRIP)
                size = 4 if behaviour == "drip" else PART
                part, transfers[key] = transfers[key][:size], transfers[key][size:]
                request.window.change_property(request.atom, utf8, 8, part)
                if not part:
                    del transfers[key]
                server.flush()
            continue
        if request.type != X.SelectionRequest:
            continue
        requestor = server.create_resource_object("window", request.requestor)
        prop = request.property or request.target
        if request.target == targets:
            requestor.change_property(prop, Xatom.ATOM, 32, [targets, utf8, utf8_mime])
            notify(request, prop)
        elif request.target in (utf8, utf8_mime):
            if behaviour == "targets":
                continue
            if behaviour == "slow":
                time.sleep(SLOW)
            if behaviour in ("drip", "incremental"):
                requestor.change_attributes(event_mask=X.PropertyChangeMask)
                transfers[(ident(request.requestor), prop)] = data
                requestor.change_property(prop, incr, 32, [len(data)])
            else:
                requestor.change_property(prop, utf8, 8, data)
            notify(request, prop)
        else:
            notify(request, X.NONE)


if __name__ == "__main__":
    main()
