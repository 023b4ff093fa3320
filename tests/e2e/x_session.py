"""A private X server, the program under test on it, and what a person does at the desktop.

Xvfb picks a free display itself (-displayfd), so several runs and other people's servers never
collide. There is no window manager: windows are found by their captions with xdotool, clicked
at positions computed from the window descriptions, read back from screenshots of the root window
taken with ImageMagick's import, and closed with the standard close request that a window manager
sends when the title bar's close button is pressed.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import time

from Xlib import X, display as xdisplay, protocol

from pixels import Image, Rect

XVFB = "Xvfb"
XDOTOOL = "xdotool"
IMPORT = "/usr/bin/import"
SCREEN = (1280, 1024)
DEFAULT_TIMEOUT = 20.0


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
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Program:
    """The program under test, started on the given display at the given logical DPI."""

    def __init__(self, executable, display, dpi, cwd=None):
        # A bare name is looked up on PATH, as a shell does.
        self.executable = shutil.which(str(executable)) or str(executable)
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith("QT_") and key not in ("WAYLAND_DISPLAY",)}
        self.env.update({
            "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "QT_FONT_DPI": str(dpi),
            "QT_ENABLE_HIGHDPI_SCALING": "0",
        })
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
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.log:
            self.log.close()


def caption_pattern(caption):
    """An anchored pattern for xdotool's --name that matches exactly this caption."""
    return "^" + re.sub(r"([][.^$*+?(){}|\\])", r"\\\1", caption) + "$"


class Desktop:
    """What a person does and sees on one display."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def _run(self, command, timeout=15, check_status=True):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=timeout)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed with status {result.returncode}: "
                          f"{result.stderr.decode(errors='replace').strip()}")
        return result

    def xdotool(self, *arguments):
        return self._run([XDOTOOL, *map(str, arguments)]).stdout.decode()

    def find_window(self, caption, timeout=DEFAULT_TIMEOUT):
        """The one visible window with this caption, waiting for it to appear."""
        result = self._run(["timeout", str(int(timeout)), XDOTOOL, "search", "--sync",
                            "--onlyvisible", "--name", caption_pattern(caption)],
                           timeout=timeout + 5, check_status=False)
        windows = result.stdout.split()
        check(result.returncode == 0 and windows,
              f'no visible window "{caption}" appeared within {timeout:.0f} s '
              f"(visible now: {self.visible_captions()})")
        check(len(windows) == 1, f'{len(windows)} visible windows are called "{caption}"')
        return int(windows[0])

    def visible_windows(self, caption):
        result = self._run([XDOTOOL, "search", "--onlyvisible", "--name",
                            caption_pattern(caption)], check_status=False)
        return [int(window) for window in result.stdout.split()]

    def visible_captions(self):
        result = self._run([XDOTOOL, "search", "--onlyvisible", "--name", "."],
                           check_status=False)
        captions = []
        for window in result.stdout.split():
            name = self._run([XDOTOOL, "getwindowname", window], check_status=False)
            captions.append(name.stdout.decode(errors="replace").strip())
        return captions

    def wait_until_gone(self, caption, timeout=DEFAULT_TIMEOUT):
        wait_until(f'window "{caption}" hidden',
                   lambda: (not self.visible_windows(caption), self.visible_captions()), timeout)

    def geometry(self, window):
        """The window's client area on the screen."""
        fields = dict(line.split("=", 1) for line in
                      self.xdotool("getwindowgeometry", "--shell", window).split())
        return Rect(int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]),
                    int(fields["HEIGHT"]))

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
