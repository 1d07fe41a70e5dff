# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A person at an X server, driven from one long-lived connection: pointer and
keys through the XTEST extension, keyboard groups through XKB, the clipboard
owned by a thread with a connection of its own, and window pictures read
straight from the server. Starting one xdotool or xclip process per action
costs milliseconds; a request on an open connection costs microseconds."""

import importlib
import select
import threading

from Xlib import X, XK, Xatom, display as xdisplay, error as xerror
from Xlib.protocol import event as xevent, rq

# Loading the extension module registers its requests on every display.
importlib.import_module("Xlib.ext.xtest")

XK.load_keysym_group("cyrillic")

_CORE_KEYBOARD = 0x0100  # XkbUseCoreKbd


class _XkbUseExtension(rq.ReplyRequest):
    _request = rq.Struct(rq.Card8("opcode"), rq.Opcode(0), rq.RequestLength(),
                         rq.Card16("wanted_major"), rq.Card16("wanted_minor"))
    _reply = rq.Struct(rq.ReplyCode(), rq.Bool("supported"), rq.Card16("sequence_number"),
                       rq.ReplyLength(), rq.Card16("server_major"), rq.Card16("server_minor"),
                       rq.Pad(20))


class _XkbLatchLockState(rq.Request):
    _request = rq.Struct(rq.Card8("opcode"), rq.Opcode(5), rq.RequestLength(),
                         rq.Card16("device_spec"), rq.Card8("affect_mod_locks"), rq.Card8("mod_locks"),
                         rq.Bool("lock_group"), rq.Card8("group_lock"), rq.Card8("affect_mod_latches"),
                         rq.Card8("mod_latches"), rq.Pad(1), rq.Bool("latch_group"), rq.Int16("group_latch"))


class XTestDriver:
    """Pointer and keyboard of one X server. Events go out in order and are
    handled by the server in that order; nothing here waits for the program
    that receives them. Call flush() before waiting for a reaction."""

    def __init__(self, display_name):
        self.display = xdisplay.Display(display_name)
        if not self.display.has_extension("XTEST"):
            raise RuntimeError("the X server has no XTEST extension")
        self.root = self.display.screen().root
        xkb = self.display.query_extension("XKEYBOARD")
        if not xkb.present:
            raise RuntimeError("the X server has no XKEYBOARD extension")
        self._xkb_opcode = xkb.major_opcode
        if not _XkbUseExtension(display=self.display.display, opcode=self._xkb_opcode,
                                wanted_major=1, wanted_minor=0).supported:
            raise RuntimeError("the X server refuses XKB 1.0")
        self._group = None
        self._lock_group(0)
        self._shift = self._modifier_keycode("Shift_L")
        self._control = self._modifier_keycode("Control_L")

    def close(self):
        self.display.close()

    def flush(self):
        self.display.flush()

    def round_trip(self):
        """Returns once the server has handled every request sent so far."""
        self.display.sync()

    # -- pointer ------------------------------------------------------------

    def move(self, x, y):
        """Moves the pointer to (x, y) of the root window."""
        self.display.xtest_fake_input(X.MotionNotify, x=x, y=y)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.display.xtest_fake_input(X.ButtonPress, button)
        self.display.xtest_fake_input(X.ButtonRelease, button)

    def wheel(self, x, y, down):
        """One notch of the wheel over (x, y): X reports it as button 5 (down) or 4 (up)."""
        self.click(x, y, 5 if down else 4)

    # -- keyboard -----------------------------------------------------------

    def key(self, combination):
        """Presses and releases a key given as an X keysym name, with "ctrl+"
        in front for Control held: "Cyrillic_zhe", "Page_Up", "ctrl+v". The
        keyboard group that holds the keysym is locked first, as a person
        switches layouts; the group stays locked afterwards."""
        *modifiers, name = combination.split("+")
        keycode, shifted = self._find(name)
        held = [self._control] if "ctrl" in modifiers else []
        if shifted:
            held.append(self._shift)
        for code in held:
            self.display.xtest_fake_input(X.KeyPress, code)
        self.display.xtest_fake_input(X.KeyPress, keycode)
        self.display.xtest_fake_input(X.KeyRelease, keycode)
        for code in reversed(held):
            self.display.xtest_fake_input(X.KeyRelease, code)

    def _find(self, name):
        keysym = XK.string_to_keysym(name)
        if keysym == X.NoSymbol:
            raise ValueError(f"no keysym named {name}")
        # The core keymap lists a key's symbols as group 1 plain, group 1
        # shifted, group 2 plain, group 2 shifted; further columns are levels
        # a plain XTEST key press does not reach.
        places = [(code, index) for code, index in self.display.keysym_to_keycodes(keysym) if index < 4]
        if not places:
            raise ValueError(f"no key gives {name} in the keymap")
        places.sort(key=lambda place: (place[1] // 2 != self._group, place[1] % 2, place[0]))
        code, index = places[0]
        self._lock_group(index // 2)
        return code, index % 2 == 1

    def _lock_group(self, group):
        if group != self._group:
            _XkbLatchLockState(display=self.display.display, opcode=self._xkb_opcode,
                               device_spec=_CORE_KEYBOARD, affect_mod_locks=0, mod_locks=0,
                               lock_group=True, group_lock=group, affect_mod_latches=0, mod_latches=0,
                               latch_group=False, group_latch=0)
            self._group = group

    def _modifier_keycode(self, name):
        code = self.display.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise RuntimeError(f"no {name} key in the keymap")
        return code

    # -- what the screen shows ----------------------------------------------

    def window(self, window_id):
        return self.display.create_resource_object("window", int(window_id))

    def origin(self, window):
        """Where the window's (0, 0) lies on the root window."""
        place = window.translate_coords(self.root, 0, 0)
        return -place.x, -place.y

    @staticmethod
    def picture(window, left, top, width, height):
        """The window's pixels in the rectangle as rows of 4 bytes a pixel:
        blue, green, red, unused (a 24-bit visual on a little-endian server)."""
        return window.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data


class ClipboardOwner:
    """Owns the CLIPBOARD selection of an X server and hands out its text as
    UTF8_STRING to whoever asks, from a thread with a connection of its own,
    so a program that pastes gets its answer while the driver goes on."""

    def __init__(self, display_name, text=""):
        self.display = xdisplay.Display(display_name)
        self._text = text.encode("utf-8")
        self._atoms = {name: self.display.intern_atom(name)
                       for name in ("CLIPBOARD", "TARGETS", "UTF8_STRING")}
        self._window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self._window.set_selection_owner(self._atoms["CLIPBOARD"], X.CurrentTime)
        if self.display.get_selection_owner(self._atoms["CLIPBOARD"]) != self._window:
            raise RuntimeError("could not take the clipboard")
        self.texts_given = 0
        self.targets_asked = 0
        self.lost = False
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._serve, name="clipboard owner", daemon=True)
        self._thread.start()

    def set_text(self, text):
        """What the next paste gets. The caller makes sure that no paste
        asked for earlier is still waiting for its answer."""
        self._text = text.encode("utf-8")

    def close(self):
        self._stop.set()
        self._thread.join(timeout=5)
        self.display.close()

    def _serve(self):
        while not self._stop.is_set():
            if not self.display.pending_events():
                select.select([self.display.fileno()], [], [], 0.05)
                continue
            event = self.display.next_event()
            if event.type == X.SelectionRequest:
                self._answer(event)
            elif event.type == X.SelectionClear:
                self.lost = True

    def _answer(self, request):
        atoms = self._atoms
        # A requestor of old passes no property and means the target itself.
        target_property = request.property if request.property != X.NONE else request.target
        try:
            if request.target == atoms["TARGETS"]:
                request.requestor.change_property(target_property, Xatom.ATOM, 32,
                                                  [atoms["TARGETS"], atoms["UTF8_STRING"]])
                self.targets_asked += 1
            elif request.target == atoms["UTF8_STRING"]:
                request.requestor.change_property(target_property, atoms["UTF8_STRING"], 8, self._text)
                self.texts_given += 1
            else:
                target_property = X.NONE
            request.requestor.send_event(xevent.SelectionNotify(
                time=request.time, requestor=request.requestor, selection=request.selection,
                target=request.target, property=target_property))
            self.display.flush()
        except xerror.XError:
            pass  # the requestor went away meanwhile
