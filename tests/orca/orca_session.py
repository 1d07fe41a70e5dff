# SPDX-FileCopyrightText: 2026 Pimarok developers
#
# SPDX-License-Identifier: MIT

"""A private desktop with a screen reader: the session of tests/atspi (Xvfb,
a session bus, the accessibility bus), the window manager openbox, Speech
Dispatcher and Orca with settings of their own, and the real program. What
Orca says is read from its debug log, where it writes every utterance as it
hands it to the speech server.

Everything is started here and ended here, by process id."""

import json
import pathlib
import re
import subprocess
import tempfile

from support import accessibility_bus

# An utterance: the text in quotes, then the voice it was spoken in, which
# Orca writes as a dictionary or as a list of them, where the language is
# 'lang': 'bg'; Orca 43 puts the voice's name before it ("voice=uppercase")
# and no blank between. A text of several lines goes on over several lines of
# the log, each indented by as much as the time stamp before the first.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(\s*(?:voice=\w+)?\s*(?:\{.*\}|\[.*\])?)\s*$", re.DOTALL)
LANGUAGE = re.compile(r"""['"]lang['"]:\s*['"]([^'"]*)['"]""")
# A line of the log begins with the time it was written, as 12:34:56.789012.
STAMPED = re.compile(rb"^\d\d:\d\d:\d\d\.\d+ - ", re.MULTILINE)
CONTINUED = "\n" + " " * len("12:34:56.789012 - ")
# What Say All reads, a sentence or a line an utterance, which Orca hands to
# the speech server without the line above: the text in quotes, then where it
# lies in its object ("DEFAULT SAY ALL:" in Orca 43, "DEFAULT: SAY ALL:" in 48).
SAID_IN_SAY_ALL = re.compile(r"SAY ALL: .*? '(.*)' \(\d+-\d+, current: -?\d+\)\s*$", re.DOTALL)

# Speech Dispatcher with espeak-ng and its Bulgarian voice, played into
# ALSA's null device: the voice is real, no sound card is needed.
SPEECHD_CONF = """\
LogLevel 1
AudioOutputMethod "alsa"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" ""
DefaultLanguage "bg"
"""
ASOUNDRC = "pcm.!default { type null }\n"

# Orca loads this from its settings directory after it has opened its debug
# log: each line goes to the file as it is written, where Python would keep
# up to 8 KiB back. Only informative lines, which hold every utterance.
ORCA_CUSTOMIZATIONS = """\
import orca.debug as debug
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
    debug.debugLevel = debug.LEVEL_INFO
"""


def orca_settings():
    """Orca's settings: speech through Speech Dispatcher in Bulgarian, the
    desktop keyboard layout, no tutorial messages."""
    voice = {"established": False, "family": {"name": "bulgarian", "lang": "bg", "dialect": "",
                                                "variant": None}}
    profile = {
        "profile": ["Default", "default"],
        "speechServerFactory": "speechdispatcherfactory",
        "speechServerInfo": ["Default Synthesizer", "default"],
        "enableSpeech": True,
        "voices": {"default": voice, "uppercase": {"average-pitch": 7.0}, "hyperlink": {}, "system": {}},
        "enableTutorialMessages": False,
        "keyboardLayout": 1,
        "firstStart": False,
    }
    return {"general": dict(profile), "profiles": {"default": profile}, "pronunciations": {}, "keybindings": {}}


class ScreenReaderDesktop(accessibility_bus.DesktopSession):
    """The accessibility session with openbox, Speech Dispatcher and Orca."""

    def _start(self):
        super()._start()
        home = pathlib.Path(self.runtime_dir.name) / "home"
        for sub in ("config", "data", "cache", "speechd"):
            (home / sub).mkdir(parents=True)
        self.env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / "config"), XDG_DATA_HOME=str(home / "data"),
                        XDG_CACHE_HOME=str(home / "cache"), GSETTINGS_BACKEND="memory", NO_AT_BRIDGE="1",
                        LANGUAGE="bg", LANG="C.UTF-8", LC_ALL="C.UTF-8")

        # Cyrillic keys must exist in the keymap: for a key that does not,
        # xdotool changes the keymap while it types, and a busy client can
        # read a key in the keymap of the moment before or after.
        subprocess.run(["setxkbmap", "-layout", "us,bg"], env=self.env, check=True, timeout=30)
        self._start_window_manager()

        conf = home / "speechd"
        (conf / "speechd.conf").write_text(SPEECHD_CONF)
        (home / ".asoundrc").write_text(ASOUNDRC)
        socket = pathlib.Path(self.runtime_dir.name) / "speechd.sock"
        speechd = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", str(conf),
                                    "--communication-method", "unix_socket", "--socket-path", str(socket),
                                    "--log-dir", str(conf), "--pid-file", str(conf / "pid")],
                                   env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._remember("speech-dispatcher", speechd)
        self._wait(socket.exists, "Speech Dispatcher")
        self.env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"

        prefs = home / "data" / "orca"
        prefs.mkdir()
        (prefs / "user-settings.conf").write_text(json.dumps(orca_settings(), indent=1))
        (prefs / "orca-customizations.py").write_text(ORCA_CUSTOMIZATIONS)
        self.orca_log = pathlib.Path(self.runtime_dir.name) / "orca.log"
        self.orca_errors = tempfile.TemporaryFile()
        # Orca refuses to start while any process of this user is called
        # "orca" (it asks pgrep), also one on another display with buses of
        # its own, as a second test beside this one has. Here pgrep answers
        # for this session only, where there is no other Orca; and this Orca
        # runs under the name of its interpreter, so that others do not
        # count it either.
        tools = home / "bin"
        tools.mkdir()
        (tools / "pgrep").write_text("#!/bin/sh\n# No other Orca in this session.\nexit 1\n")
        (tools / "pgrep").chmod(0o755)
        orca_env = dict(self.env, PATH=f"{tools}:{self.env.get('PATH', '/usr/bin:/bin')}")
        orca = subprocess.Popen(["/usr/bin/python3", "/usr/bin/orca", "--debug-file", str(self.orca_log)],
                                env=orca_env, stdout=subprocess.DEVNULL, stderr=self.orca_errors)
        self._remember("orca", orca)
        self._orca = orca
        self._wait(lambda: self.a11y_bus.has_owner("org.a11y.atspi.Registry") and self.orca_log.exists()
                   and "SPEECH OUTPUT" in self.orca_log.read_text(errors="replace"), "Orca", timeout=60)
        self._log = open(self.orca_log, "rb")
        self._unread = b""
        # Utterances in the log that spoken() could not read: none, as long
        # as the reader knows every form in which Orca writes them.
        self.unread_utterances = []

    def _start_window_manager(self):
        openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self._remember("openbox", openbox)
        self._wait(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                          capture_output=True, text=True).stdout.count("window id") > 0,
                   "openbox")

    def orca_ended(self):
        return self._orca.poll() is not None

    def spoken(self):
        """Every utterance Orca has spoken since the last call, in order, as
        (text, language of the voice, or None where the log names none); what
        Say All reads among them."""
        self._unread += self._log.read()
        # A record ends where the next stamped line begins: the last one may
        # still be growing, and waits for the next call.
        stamps = [match.start() for match in STAMPED.finditer(self._unread)]
        if len(stamps) < 2:
            return []
        complete, self._unread = self._unread[:stamps[-1]], self._unread[stamps[-1]:]
        said = []
        for record in self._records(complete.decode("utf-8", "replace")):
            body = record.replace(CONTINUED, "\n")
            spoken = SPOKEN.match(body)
            if spoken:
                language = LANGUAGE.search(spoken.group(2))
                said.append((spoken.group(1), language.group(1) if language else None))
                continue
            if body.startswith("SPEECH OUTPUT:"):
                self.unread_utterances.append(body)
                continue
            said_all = SAID_IN_SAY_ALL.search(body)
            if said_all:
                said.append((said_all.group(1), None))
        return said

    @staticmethod
    def _records(log):
        """The log's records, each without its time stamp: its first line and
        the lines of its text that follow, which Orca indents."""
        starts = list(re.finditer(STAMPED.pattern.decode(), log, re.MULTILINE))
        for this, following in zip(starts, starts[1:] + [None]):
            end = following.start() if following else len(log)
            record = log[this.end():end]
            # Lines that are not part of the text (a key event, a report)
            # begin at the margin; the text's own go on indented.
            lines = record.split("\n")
            kept = [lines[0]]
            for line in lines[1:]:
                if not line.startswith(CONTINUED[1:]):
                    break
                kept.append(line)
            yield "\n".join(kept)

    def close(self):
        try:
            super().close()
        finally:
            for opened in ("_log", "orca_errors"):
                if getattr(self, opened, None) is not None:
                    getattr(self, opened).close()


class Program(accessibility_bus.Program):
    """The real program on the screen reader's desktop, its window placed by openbox."""

    def click(self, x, y):
        """A click at (x, y) of the window's client area, as a person does it."""
        self._xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def xdotool(self, *arguments):
        return self._xdotool(*arguments)


# Orca's Say All in its desktop keymap (Orca 43 and 48 alike); it reads from
# the caret to the end of the text. Neither binds a key of its own to move by
# sentences outside web content: Say All is how Orca reads a text sentence by
# sentence.
SAY_ALL = "KP_Add"


def say_all_reads_sentences():
    """Whether this Orca's Say All reads by sentences by default (its setting
    sayAllStyle), rather than by lines."""
    probe = subprocess.run(["/usr/bin/python3", "-c",
                            "import orca.settings as s; print(s.sayAllStyle == s.SAYALL_STYLE_SENTENCE)"],
                           capture_output=True, text=True, timeout=60)
    return probe.stdout.strip() == "True"


def program_path():
    return accessibility_bus.program_path()
