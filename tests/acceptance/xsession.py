"""A private X server with the real program in it, driven as a person would:
pointer clicks and typing through xdotool, the clipboard through xclip, and
screenshots (xwd, converted by ImageMagick) read pixel by pixel."""

import ctypes
import ctypes.util
import os
import pathlib
import shutil
import subprocess
import tempfile
import time

# Logical pixel places of the designed controls, from the window's layout.
CELL_TOP = 32


def cell_left(i):
    """Left edge of cell i: 240 + 295 x i twips at 15 twips a pixel, rounded."""
    return int((240 + 295 * i) / 15 + 0.5)


def cell_centre(i):
    return cell_left(i) + 8, CELL_TOP + 12


ENTER_BUTTON = (188, 148)
CLEAR_BUTTON = (388, 148)
ENTRY_BOX = (288, 109)


def run(*command, env=None, check=True, input_text=None):
    return subprocess.run(command, env=env, check=check, capture_output=True, text=True,
                          input=input_text, timeout=30)


def start_xvfb(width=1280, height=1024):
    """Starts Xvfb on a display number of its own choosing; gives the process and the display."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        end_child(process)
        raise RuntimeError("Xvfb did not start")
    return process, f":{number}"


def end_child(process, grace=10):
    """Ends a child started here, by its process id: SIGTERM, then SIGKILL
    after `grace` seconds; and reaps it."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class XServer:
    """Xvfb on a display number of its own choosing, with a US and a Bulgarian keyboard layout."""

    def __init__(self, width=1280, height=1024):
        self.process, self.display = start_xvfb(width, height)
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="pimarok-xdg-"))
        # Cyrillic keys must exist in the keymap, or xdotool garbles them.
        run("setxkbmap", "-layout", "us,bg", env=self.env)

    def close(self):
        end_child(self.process)


class Program:
    """The real program in the X server, and the person in front of it."""

    def __init__(self, server, executable, extra_env=None, scale=1):
        self.server = server
        self.scale = scale
        env = dict(server.env, **(extra_env or {}))
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([executable], env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.errors)
        self.window = run("xdotool", "search", "--sync", "--onlyvisible", "--name",
                          "ЗИВ - буква в определена позиция", env=server.env).stdout.split()[0]
        self.wait_until(lambda: self.pixel(*cell_centre(24)) == (0, 255, 0))
        run("xdotool", "windowfocus", "--sync", self.window, env=server.env)

    def close(self):
        """Closes the window as its close button would and returns what the
        program printed on its error stream; the program must exit with 0."""
        try:
            if self.process.poll() is None:
                send_close_request(self.server.display, int(self.window))
                try:
                    self.process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
                    raise AssertionError("the program did not end when its window was closed")
            self.errors.seek(0)
            printed = self.errors.read().decode("utf-8", "replace")
            if self.process.returncode != 0 or "Sanitizer" in printed or "runtime error:" in printed:
                raise AssertionError(f"the program ended with {self.process.returncode}:\n{printed}")
            return printed
        finally:
            self.errors.close()

    def alive(self):
        return self.process.poll() is None

    def xdotool(self, *arguments):
        return run("xdotool", *arguments, env=self.server.env).stdout

    def device(self, logical):
        """A logical pixel coordinate in the window's device pixels; the scale may be fractional."""
        return int(logical * self.scale + 0.5)

    # -- what a person does -------------------------------------------------

    def click(self, x, y):
        """Clicks the point (x, y) of the window, in its logical pixels."""
        # No --sync: it waits for the pointer to move, forever when it is there already.
        self.xdotool("mousemove", "--window", self.window, str(self.device(x)), str(self.device(y)),
                     "click", "--delay", "10", "1")
        self.settle()

    def click_cell(self, i):
        self.click(*cell_centre(i))

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)
        self.settle()

    def key(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)
        self.settle()

    def paste(self, text):
        """Puts `text` on the clipboard and pastes it into the focused control with Ctrl+V."""
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1", "-quiet"],
                                 env=self.server.env, stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(text.encode("utf-8"))
        owner.stdin.close()
        time.sleep(0.2)
        self.key("ctrl+v")
        try:
            owner.wait(timeout=5)
        except subprocess.TimeoutExpired:
            owner.kill()

    def enter_message(self, text, start=None):
        if start is not None:
            self.click_cell(start)
        self.click(*ENTRY_BOX)
        self.type(text)
        self.click(*ENTER_BUTTON)

    def settle(self, timeout=5.0):
        """Waits until the program has handled what was sent to it and its
        picture has stopped changing. X delivers the events in order, so only
        the last action can still be under way. The entry box is left out of
        the comparison: its caret blinks."""
        time.sleep(0.1)
        deadline = time.monotonic() + timeout
        previous = None
        while time.monotonic() < deadline:
            shot = self.screenshot()
            picture = shot.data[:3 * shot.width * self.device(96)] + shot.data[3 * shot.width * self.device(124):]
            if picture == previous:
                return
            previous = picture
            time.sleep(0.05)

    # -- what a person sees -------------------------------------------------

    def screenshot(self):
        return Screenshot.of_window(self.server.env, self.window)

    def pixel(self, x, y):
        return self.screenshot().at(int((x + 0.5) * self.scale), int((y + 0.5) * self.scale))

    def cell_colour(self, i, shot=None):
        shot = shot or self.screenshot()
        x, y = cell_centre(i)
        # Sample near the cell's bottom edge, below any character's glyph.
        return shot.at(self.device(x), self.device(y + 10))

    def cell_colours(self):
        shot = self.screenshot()
        return [self.cell_colour(i, shot) for i in range(25)]

    def wait_until(self, condition, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if condition():
                    return
            except subprocess.CalledProcessError:
                pass
            time.sleep(0.05)
        raise AssertionError("the window did not reach the expected state in time")

    def properties(self, *names):
        return run("xprop", "-id", self.window, *names, env=self.server.env).stdout

    def geometry(self):
        info = run("xwininfo", "-id", self.window, env=self.server.env).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return int(fields["Width"]), int(fields["Height"])


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_close_request(display_name, window):
    """Sends WM_DELETE_WINDOW, what a window manager sends for the close button."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open {display_name}")
    try:
        event = _Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


class Screenshot:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @classmethod
    def of_window(cls, env, window):
        xwd = subprocess.run(["xwd", "-silent", "-id", window], env=env, check=True,
                             capture_output=True, timeout=30).stdout
        ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, check=True,
                             capture_output=True, timeout=30).stdout
        return cls.from_ppm(ppm)

    @classmethod
    def from_ppm(cls, ppm):
        # P6 header: magic, width, height, maximum value, each after whitespace.
        fields = []
        position = 0
        while len(fields) < 4:
            while ppm[position:position + 1].isspace() or ppm[position:position + 1] == b"#":
                if ppm[position:position + 1] == b"#":
                    position = ppm.index(b"\n", position)
                position += 1
            start = position
            while not ppm[position:position + 1].isspace():
                position += 1
            fields.append(ppm[start:position])
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, ppm[position + 1:])

    def at(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.data[offset:offset + 3])

    def region(self, left, top, width, height):
        return [[self.at(x, y) for x in range(left, left + width)] for y in range(top, top + height)]

    def save(self, path):
        path = pathlib.Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        header = f"P6\n{self.width} {self.height}\n255\n".encode()
        subprocess.run(["convert", "ppm:-", str(path)], input=header + self.data, check=True, timeout=30)


def tools_missing():
    return [tool for tool in ("Xvfb", "xdotool", "xwd", "convert", "xprop", "xwininfo", "xclip", "setxkbmap")
            if shutil.which(tool) is None]
