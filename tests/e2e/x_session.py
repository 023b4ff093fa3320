"""A private X server, the program under test on it, and what a person does at the desktop.

Xvfb picks a free display itself (-displayfd), so several runs and other people's servers never
collide. A window manager (openbox) may run on it, or none. Windows are found by their captions,
clicked at positions computed from the window descriptions, read back from screenshots of the root
window taken with ImageMagick's import, and closed with the standard close request that a window
manager sends when the title bar's close button is pressed, or with the window manager's own
close key. Positions and frames are read with Xlib: under a reparenting window manager
`xdotool getwindowgeometry` adds the frame's offset twice.
"""

import os
import select
import shutil
import subprocess
import threading
import time

from Xlib import X, Xatom, display as xdisplay, error as xerror, protocol

from pixels import Image, Rect

XVFB = "Xvfb"
XDOTOOL = "xdotool"
OPENBOX = "openbox"
IMPORT = "/usr/bin/import"
SCREEN = (1280, 1024)
DEFAULT_TIMEOUT = 20.0



def end_process(process, timeout=10):
    """Ends a process the session started, if it still runs: politely first, then by force."""
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

class Failure(Exception):
    """A check of the end-to-end test failed; the message says what was expected and seen."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(description, probe, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Calls `probe` until it returns a true value or the deadline passes. `probe` returns
    (value, detail); returns the same pair. The last detail goes into the failure message."""
    deadline = time.monotonic() + timeout
    detail = None
    while True:
        value, detail = probe()
        if value:
            return value, detail
        if time.monotonic() >= deadline:
            raise Failure(f"{description}: not reached within {timeout:.0f} s; last seen: {detail}")
        time.sleep(interval)


class XServer:
    """Xvfb on the first free display, for the life of a `with` block. It does not reset when
    its last client leaves, so it takes connections between one run of the program and the
    next."""

    def __init__(self, width=SCREEN[0], height=SCREEN[1]):
        self.size = (width, height)
        self.process = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                [XVFB, "-displayfd", str(write_end), "-screen", "0",
                 f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE, start_new_session=True)
        finally:
            os.close(write_end)
        try:
            number = b""
            deadline = time.monotonic() + 20
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(0.0, remaining))
                if not ready:
                    raise Failure("Xvfb did not report its display within 20 s")
                chunk = os.read(read_end, 16)
                if not chunk:
                    error = self.process.stderr.read().decode(errors="replace")[-2000:]
                    raise Failure(f"Xvfb ended before it reported its display: {error}")
                number += chunk
        except BaseException:
            self._stop()
            raise
        finally:
            os.close(read_end)
        self.display = f":{int(number)}"
        return self

    def __exit__(self, *exception):
        self._stop()

    def _stop(self):
        end_process(self.process)


class WindowManager:
    """openbox on the display, with Debian's default configuration (Alt+F4 closes the focused
    window, new windows get the focus), for the life of a `with` block."""

    def __init__(self, display, scratch):
        self.display = display
        self.scratch = scratch
        self.process = None

    def __enter__(self):
        # Private configuration and cache folders: the user's own openbox settings stay out.
        os.makedirs(self.scratch, exist_ok=True)
        env = dict(os.environ, DISPLAY=self.display, XDG_CONFIG_HOME=self.scratch,
                   XDG_CACHE_HOME=self.scratch)
        self.process = subprocess.Popen([OPENBOX, "--sm-disable"], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            wait_until("openbox manages the screen", self._running)
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exception):
        self._stop()

    def _running(self):
        if self.process.poll() is not None:
            raise Failure(f"openbox ended at start with status {self.process.returncode}")
        connection = xdisplay.Display(self.display)
        try:
            root = connection.screen().root
            check_window = root.get_full_property(
                connection.intern_atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW)
            if not check_window:
                return False, "no _NET_SUPPORTING_WM_CHECK on the root window"
            child = connection.create_resource_object("window", check_window.value[0])
            name = child.get_full_property(connection.intern_atom("_NET_WM_NAME"),
                                           X.AnyPropertyType)
            value = name.value.decode(errors="replace") if name else None
            return value == "Openbox", f"window manager named {value!r}"
        except xerror.XError as problem:
            return False, f"X error {problem}"
        finally:
            connection.close()

    def _stop(self):
        end_process(self.process)


class Program:
    """The program under test, started on the given display at the given logical DPI with Qt's
    scaling off; or, with `scaling` (Qt's own variables, such as QT_SCALE_FACTOR), at the DPI the X
    server's resources give and the scale Qt works out, with its scaling on."""

    def __init__(self, executable, display, dpi, cwd=None, scaling=None):
        # A bare name is looked up on PATH, as a shell does.
        self.executable = shutil.which(str(executable)) or str(executable)
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith("QT_") and key not in ("WAYLAND_DISPLAY",)}
        # No session bus: without one the toolkit cannot wait on a bus it starts itself (the
        # accessibility bridge asks one at start-up) and its own file dialog is the one shown.
        self.env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb",
                         "DBUS_SESSION_BUS_ADDRESS": "disabled:"})
        if scaling is None:
            self.env.update({"QT_FONT_DPI": str(dpi), "QT_ENABLE_HIGHDPI_SCALING": "0"})
        else:
            self.env.update(scaling)
        runtime_dir = self.env.get("XDG_RUNTIME_DIR")
        if runtime_dir:
            os.makedirs(runtime_dir, mode=0o700, exist_ok=True)
            os.chmod(runtime_dir, 0o700)
        self.cwd = cwd
        self.process = None
        self.log = None

    def start(self, log_path):
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen([self.executable], env=self.env, cwd=self.cwd,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        return self

    def running(self):
        return self.process.poll() is None

    def wait_for_exit(self, timeout=DEFAULT_TIMEOUT):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program still runs {timeout:.0f} s after it should have ended")

    def stop(self):
        end_process(self.process, timeout=5)
        if self.log:
            self.log.close()


class Desktop:
    """What a person does and sees on one display."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self.connection = xdisplay.Display(display)
        self.root = self.connection.screen().root

    def close(self):
        self.connection.close()

    def _run(self, command, timeout=15, check_status=True):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=timeout)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed with status {result.returncode}: "
                          f"{result.stderr.decode(errors='replace').strip()}")
        return result

    def xdotool(self, *arguments):
        return self._run([XDOTOOL, *map(str, arguments)]).stdout.decode()

    def _atom(self, name):
        return self.connection.intern_atom(name)

    def _property(self, window, name, kind=X.AnyPropertyType):
        """A property's value, or None when it or the window is gone."""
        try:
            value = self.connection.create_resource_object("window", window).get_full_property(
                self._atom(name), kind)
        except xerror.XError:
            return None
        return value.value if value else None

    def _caption(self, window):
        name = self._property(window, "_NET_WM_NAME")
        if name is None:
            name = self._property(window, "WM_NAME")
        if name is None:
            return None
        return name.decode(errors="replace") if isinstance(name, bytes) else str(name)

    def _viewable_windows(self):
        """(id, caption) of every viewable window that has a caption, the whole tree walked:
        under a reparenting window manager a program's window is the child of a frame. Windows
        that vanish while the tree is read are left out."""
        found = []
        pending = [self.root]
        while pending:
            window = pending.pop()
            try:
                children = window.query_tree().children
            except xerror.XError:
                continue
            for child in children:
                try:
                    viewable = child.get_attributes().map_state == X.IsViewable
                except xerror.XError:
                    continue
                if not viewable:
                    continue
                caption = self._caption(child.id)
                if caption is not None:
                    found.append((child.id, caption))
                pending.append(child)
        return found

    def find_window(self, caption, timeout=DEFAULT_TIMEOUT):
        """The one visible window with this caption, waiting for it to appear."""
        windows, _ = wait_until(f'a visible window "{caption}"',
                                lambda: (self.visible_windows(caption), self.visible_captions()),
                                timeout)
        check(len(windows) == 1, f'{len(windows)} visible windows are called "{caption}"')
        return windows[0]

    def visible_windows(self, caption):
        return [window for window, name in self._viewable_windows() if name == caption]

    def visible_captions(self):
        return [name for _, name in self._viewable_windows()]

    def wait_until_gone(self, caption, timeout=DEFAULT_TIMEOUT):
        wait_until(f'window "{caption}" hidden',
                   lambda: (not self.visible_windows(caption), self.visible_captions()), timeout)

    def geometry(self, window):
        """The window's client area on the screen, read with Xlib: its position is where its
        origin lies in the root window, whatever frames it sits in."""
        target = self.connection.create_resource_object("window", window)
        size = target.get_geometry()
        origin = target.translate_coords(self.root, 0, 0)
        return Rect(-origin.x, -origin.y, size.width, size.height)

    def frame_extents(self, window):
        """The window manager's frame around the window (left, right, top, bottom), from
        _NET_FRAME_EXTENTS; no frame without a window manager."""
        extents = self._property(window, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(int(value) for value in extents[:4]) if extents is not None else (0, 0, 0, 0)

    def frame(self, window):
        """The whole window on the screen, frame included."""
        client = self.geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return Rect(client.x - left, client.y - top, client.width + left + right,
                    client.height + top + bottom)

    def work_area(self):
        """The screen's available area: _NET_WORKAREA of a window manager, else the screen."""
        area = self._property(self.root.id, "_NET_WORKAREA", Xatom.CARDINAL)
        if area is not None and len(area) >= 4:
            return Rect(*(int(value) for value in area[:4]))
        size = self.root.get_geometry()
        return Rect(0, 0, size.width, size.height)

    def has_keyboard(self, window):
        """Whether keys go to this window: the X input focus is on it or inside it."""
        focus = self.connection.get_input_focus().focus
        if isinstance(focus, int):
            return False
        current = focus.id
        while current and current != self.root.id:
            if current == window:
                return True
            try:
                current = self.connection.create_resource_object(
                    "window", current).query_tree().parent.id
            except xerror.XError:
                return False
        return False

    def screenshot(self):
        blob = self._run([IMPORT, "-silent", "-window", "root", "-depth", "8", "ppm:-"],
                         timeout=30).stdout
        return Image.from_ppm(blob)

    def pointer(self):
        fields = dict(line.split("=", 1) for line in
                      self.xdotool("getmouselocation", "--shell").split())
        return int(fields["X"]), int(fields["Y"])

    def click(self, x, y):
        # A synchronous move to where the pointer already is would wait for ever.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", "1")

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def key(self, *names):
        self.xdotool("key", *names)

    def drag(self, start, end, steps=8):
        """Presses the first button at `start`, moves in steps to `end` and lets go, as a person
        drags a title bar."""
        self.xdotool("mousemove", "--sync", *start)
        self.xdotool("mousedown", "1")
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("mouseup", "1")

    def request_close(self, window):
        """Sends the close request that a window manager sends for the title bar's close
        button: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW."""
        connection = xdisplay.Display(self.display)
        try:
            target = connection.create_resource_object("window", window)
            protocols = connection.intern_atom("WM_PROTOCOLS")
            delete_window = connection.intern_atom("WM_DELETE_WINDOW")
            check(delete_window in (target.get_wm_protocols() or []),
                  f"window {window} does not take WM_DELETE_WINDOW")
            message = protocol.event.ClientMessage(
                window=target, client_type=protocols,
                data=(32, [delete_window, X.CurrentTime, 0, 0, 0]))
            target.send_event(message, event_mask=X.NoEventMask)
            # A round trip makes sure the server has sent the message before the connection
            # closes; closing right after a flush loses it now and then.
            connection.sync()
        finally:
            connection.close()


class Clipboard:
    """Holds `text` on the clipboard, as a program the user copied it from does, for the life of a
    `with` block: owns the CLIPBOARD selection and answers requests for its text (UTF-8 or
    Latin-1) and for the list of its forms."""

    def __init__(self, display, text):
        self.display = display
        self.text = text
        self.connection = None
        self.window = None
        self.thread = None
        self.stopping = threading.Event()

    def __enter__(self):
        self.connection = xdisplay.Display(self.display)
        atom = self.connection.intern_atom
        self.clipboard = atom("CLIPBOARD")
        self.targets = atom("TARGETS")
        self.utf8 = atom("UTF8_STRING")
        self.window = self.connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        self.window.set_selection_owner(self.clipboard, X.CurrentTime)
        self.connection.sync()
        check(self.connection.get_selection_owner(self.clipboard) == self.window,
              "could not take the clipboard")
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *exception):
        self.stopping.set()
        self.thread.join(timeout=5)
        self.connection.close()

    def _serve(self):
        while not self.stopping.is_set():
            ready, _, _ = select.select([self.connection.fileno()], [], [], 0.05)
            if not ready and not self.connection.pending_events():
                continue
            while self.connection.pending_events():
                event = self.connection.next_event()
                if event.type == X.SelectionRequest:
                    self._answer(event)

    def _answer(self, request):
        property_ = request.property or request.target
        if request.target == self.targets:
            request.requestor.change_property(property_, Xatom.ATOM, 32,
                                              [self.targets, self.utf8, Xatom.STRING])
        elif request.target in (self.utf8, Xatom.STRING):
            encoding = "utf-8" if request.target == self.utf8 else "latin-1"
            request.requestor.change_property(property_, request.target, 8,
                                              self.text.encode(encoding, errors="replace"))
        else:
            property_ = X.NONE
        notify = protocol.event.SelectionNotify(time=request.time, requestor=request.requestor,
                                                selection=request.selection,
                                                target=request.target, property=property_)
        request.requestor.send_event(notify)
        self.connection.flush()
