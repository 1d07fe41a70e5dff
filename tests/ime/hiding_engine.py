#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""An IBus engine that cancels a composition as IBus's pinyin engine does:
Escape hides the composition without emptying it first. Each letter composes
into a kana of its own; Enter commits the composition. The daemon starts it
from the component file the test writes (with --ibus)."""

import gi

gi.require_version("IBus", "1.0")
from gi.repository import GLib, GObject, IBus  # noqa: E402

NAME = "pimarok-hiding"
BUS_NAME = "org.pimarok.HidingEngine"


class HidingEngine(IBus.Engine):
    __gtype_name__ = "PimarokHidingEngine"

    def __init__(self):
        super().__init__()
        self.composition = ""

    def show(self):
        text = IBus.Text.new_from_string(self.composition)
        # Underlined, as engines show a composition.
        text.append_attribute(IBus.AttrType.UNDERLINE, IBus.AttrUnderline.SINGLE, 0, len(self.composition))
        self.update_preedit_text(text, len(self.composition), bool(self.composition))

    def do_process_key_event(self, keyval, keycode, state):
        if state & (IBus.ModifierType.RELEASE_MASK | IBus.ModifierType.CONTROL_MASK | IBus.ModifierType.MOD1_MASK):
            return False
        if not self.composition and not 0x61 <= keyval <= 0x7a:
            return False
        if keyval == IBus.KEY_Escape:
            self.composition = ""
            self.hide_preedit_text()
            return True
        if keyval == IBus.KEY_Return:
            committed, self.composition = self.composition, ""
            self.show()
            self.commit_text(IBus.Text.new_from_string(committed))
            return True
        if 0x61 <= keyval <= 0x7a:
            self.composition += chr(0x3042 + 2 * (keyval - 0x61))
            self.show()
            return True
        return True

    def do_focus_out(self):
        self.composition = ""

    def do_reset(self):
        self.composition = ""


def main():
    IBus.init()
    bus = IBus.Bus()
    factory = IBus.Factory.new(bus.get_connection())
    factory.add_engine(NAME, GObject.type_from_name(HidingEngine.__gtype_name__))
    bus.request_name(BUS_NAME, 0)
    bus.connect("disconnected", lambda _bus: loop.quit())
    loop = GLib.MainLoop()
    loop.run()


COMPONENT = """<?xml version="1.0" encoding="utf-8"?>
<component>
  <name>{bus_name}</name>
  <description>A composition that Escape hides</description>
  <exec>{python} {script} --ibus</exec>
  <version>1</version>
  <author>Pimarok developers</author>
  <license>MIT</license>
  <homepage></homepage>
  <textdomain></textdomain>
  <engines>
    <engine>
      <name>{name}</name>
      <language>zh</language>
      <license>MIT</license>
      <author>Pimarok developers</author>
      <icon></icon>
      <layout>us</layout>
      <longname>Hiding</longname>
      <description>A composition that Escape hides</description>
      <rank>0</rank>
    </engine>
  </engines>
</component>
"""


def component(python):
    return COMPONENT.format(bus_name=BUS_NAME, name=NAME, python=python, script=__file__)


if __name__ == "__main__":
    main()
