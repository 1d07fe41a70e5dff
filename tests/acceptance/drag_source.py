#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""An X11 drag source (the XDND protocol, version 5) that drops TEXT on a
window and then behaves as it is told, for the drop tests:

    drag_source.py BEHAVIOUR WINDOW X Y TEXT

drags over WINDOW (an X window id) to its point (X, Y), drops there once the
window has said whether it takes the drop, says "dropped" on its output, and
then answers the window's request for the text so:

- answers: at once;
- silent: never (it has died, as far as the window can tell).
"""

import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def main():
    behaviour, target_id, x, y, text = sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    server = display.Display()
    server.set_error_handler(lambda *_: None)
    root = server.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    target = server.create_resource_object("window", target_id)
    atom = server.intern_atom
    selection = atom("XdndSelection")
    utf8, utf8_mime = atom("UTF8_STRING"), atom("text/plain;charset=utf-8")
    source.set_selection_owner(selection, X.CurrentTime)

    def send(name, *data):
        message = event.ClientMessage(window=target, client_type=atom(name),
                                      data=(32, [source.id, *data] + [0] * (4 - len(data))))
        target.send_event(message)
        server.flush()

    at = root.translate_coords(target, x, y)
    send("XdndEnter", 5 << 24, utf8_mime, utf8, atom("text/plain"))
    send("XdndPosition", 0, (at.x << 16) | at.y, X.CurrentTime, atom("XdndActionCopy"))
    status = atom("XdndStatus")
    while True:
        answer = server.next_event()
        if answer.type == X.ClientMessage and answer.client_type == status:
            break
    send("XdndDrop", 0, X.CurrentTime)
    print("dropped", flush=True)
    if behaviour == "silent":
        while True:
            time.sleep(3600)
    while True:
        request = server.next_event()
        if request.type != X.SelectionRequest:
            continue
        requestor = server.create_resource_object("window", request.requestor)
        prop = request.property or request.target
        if request.target in (utf8, utf8_mime):
            requestor.change_property(prop, utf8, 8, text.encode("utf-8"))
        else:
            prop = X.NONE
        requestor.send_event(event.SelectionNotify(time=request.time, requestor=request.requestor,
                                                   selection=request.selection, target=request.target,
                                                   property=prop))
        server.flush()


if __name__ == "__main__":
    main()
