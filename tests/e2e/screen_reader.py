"""What a screen reader finds in ropdemo: the accessibility tree read over AT-SPI.

The test runs on a private X server (Xvfb) inside a private D-Bus session (dbus-run-session),
where it starts the accessibility bus itself; nothing of the machine's own desktop is touched.
Keys and clicks go through xdotool, as a person presses them; what the program says is read back
as a screen reader reads it, with pyatspi.

- In English (LANG=C): every focusable control and both picture boxes have a name; after
  "Copy 2" under SRCINVERT the destination's description names the operation and the button, and
  its change is announced; a character typed into the code box leaves the focus on an object
  whose name or description holds the code.
- In Russian (LANG=ru_RU.UTF-8 alone, whether or not the C library has that locale): the message
  for the code "x" is Russian, and every caption of the window is as its description gives it.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time
from pathlib import Path

from x_session import Failure, XServer, check, end_process, wait_until

HERE = Path(__file__).resolve().parent
FORMS = HERE.parent.parent / "resources" / "forms"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
INSIDE = "ROPDEMO_PRIVATE_SESSION_BUS"


def caption_shown(caption):
    """A caption as the toolkit names its button: '&' marks an access key, '&&' is one '&'."""
    return caption.replace("&&", "\0").replace("&", "").replace("\0", "&")


class Reader:
    """The accessibility tree of the program, as a screen reader sees it."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib

        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.description_changes = []
        pyatspi.Registry.registerEventListener(
            self._description_changed, "object:property-change:accessible-description")

    def _description_changed(self, event):
        try:
            self.description_changes.append((event.source.name, event.source.description))
        except Exception:  # the object may be gone already
            pass

    def pump(self, seconds=0.2):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while self.context.iteration(False):
                pass
            time.sleep(0.02)

    def application(self, timeout=20):
        def probe():
            self.pump()
            desktop = self.pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == "ropdemo":
                    return app, "found"
            return None, [a.name for a in desktop if a is not None]
        return wait_until("ropdemo on the accessibility bus", probe, timeout)[0]

    def walk(self, node):
        yield node
        for child in node:
            if child is not None:
                yield from self.walk(child)

    def role(self, node):
        return node.getRoleName()

    def has(self, node, state):
        return node.getState().contains(state)

    def showing(self, node):
        return self.has(node, self.pyatspi.STATE_SHOWING)

    def window(self, app, caption, timeout=20):
        def probe():
            self.pump()
            for child in app:
                if child is not None and child.name == caption and self.showing(child):
                    return child, "shown"
            return None, [(c.name, self.showing(c)) for c in app if c is not None]
        return wait_until(f"the window {caption!r}", probe, timeout)[0]

    def find(self, root, role, name):
        for node in self.walk(root):
            if self.role(node) == role and node.name == name:
                return node
        raise Failure(f"no {role} named {name!r} under {root.name!r}")

    def focused(self, root):
        for node in self.walk(root):
            if self.has(node, self.pyatspi.STATE_FOCUSED):
                return node
        return None

    def centre(self, node):
        extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    def text(self, node):
        return node.queryText().getText(0, -1)


class Session:
    """The program on the X server with the accessibility bus, in a given language."""

    def __init__(self, ropdemo, display, language, log):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "LC_")) and k not in ("LANG", "LANGUAGE")}
        env.update({
            "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LANG": language,
        })
        self.log = open(log, "wb")
        self.process = subprocess.Popen([ropdemo], env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        self.display = display

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *map(str, arguments)], check=True, timeout=15,
                              capture_output=True, text=True,
                              env=dict(os.environ, DISPLAY=self.display)).stdout

    def click(self, point):
        fields = dict(line.split("=", 1)
                      for line in self.xdotool("getmouselocation", "--shell").split())
        # A synchronous move to where the pointer already is would wait for ever.
        if (int(fields["X"]), int(fields["Y"])) != tuple(point):
            self.xdotool("mousemove", "--sync", *point)
        self.xdotool("click", "1")

    def close(self):
        end_process(self.process, timeout=5)
        self.log.close()


def open_rop_window(reader, session):
    app = reader.application()
    # The main menu's caption, from its description.
    form1 = json.loads((FORMS / "form1.json").read_text())
    menu = reader.window(app, form1["caption"])
    opener = next(c for c in form1["controls"] if c.get("caption") == "Copy & OpCode")
    session.click(reader.centre(reader.find(menu, "push button",
                                            caption_shown(opener["caption"]))))
    form3 = json.loads((FORMS / "form3.json").read_text())
    return app, reader.window(app, form3["caption"]), form3


def english_visit(reader, session):
    app, window, form3 = open_rop_window(reader, session)
    reader.pump(0.5)

    # Every control a reader can reach, and both pictures, have a name.
    nameless = [reader.role(node) for node in reader.walk(window)
                if (reader.has(node, reader.pyatspi.STATE_FOCUSABLE)
                    or reader.role(node) == "image") and not node.name.strip()]
    check(not nameless, f"controls without a name: {nameless}")
    source = reader.find(window, "image", "Source picture")
    destination = reader.find(window, "image", "Destination picture")
    check(source.description and destination.description,
          f"pictures without a description: {source.description!r}, {destination.description!r}")
    group = reader.find(window, "panel", "Raster operation")
    check(sum(1 for node in group if reader.role(node) == "radio button") == 14,
          "the fourteen options are not one group")

    # "Copy 2" under SRCINVERT: the destination says what the copy did, and the change is
    # announced.
    session.click(reader.centre(reader.find(window, "radio button", "vbSrcInvert")))
    reader.pump(0.3)
    reader.description_changes.clear()
    session.click(reader.centre(reader.find(window, "push button", "Copy 2")))

    def described():
        reader.pump()
        description = destination.description
        return ("SRCINVERT" in description and "Copy 2" in description), description
    said = wait_until("the destination's description after Copy 2", described)[1]
    check(said.startswith("Copy 2 under SRCINVERT, S ^ D, "), f"the destination says {said!r}")

    def announced():
        reader.pump()
        changes = reader.description_changes
        return any(name == destination.name and "SRCINVERT" in said
                   for name, said in changes), changes
    wait_until("the description change announced", announced)
    # The same copy once more: the words are the same, and they are announced again.
    reader.description_changes.clear()
    session.click(reader.centre(reader.find(window, "push button", "Copy 2")))
    wait_until("the repeated copy announced", announced)
    print(f"after Copy 2 under SRCINVERT: {destination.name}: {said}")

    # A character typed into the code box: the focus moves to the typed-code option, whose
    # name or description holds the code.
    box = reader.find(window, "text", "Raster operation code")
    extents = box.queryComponent().getExtents(reader.pyatspi.DESKTOP_COORDS)
    # The right end of the box, beyond the text: the caret goes to the end.
    session.click((extents.x + extents.width - 4, extents.y + extents.height // 2))
    session.xdotool("type", "--delay", "20", "1")

    def focus_moved():
        reader.pump()
        node = reader.focused(window)
        return (node is not None and node != box and reader.text(box).endswith("1")), node
    focus = wait_until("the focus after a typed character", focus_moved)[1]
    code = reader.text(box)
    heard = f"{focus.name}, {reader.role(focus)}, {focus.description}"
    check(code in focus.name or code in focus.description,
          f"the code {code!r} is typed; the focus is on {heard!r}")
    print(f"after typing '1' into the code box: {heard}")


def russian_visit(reader, session):
    app, window, form3 = open_rop_window(reader, session)
    reader.pump(0.5)

    # Every caption as the description gives it, the window's own included.
    check(window.name == form3["caption"], f"the window is named {window.name!r}")
    for control in form3["controls"]:
        caption = control.get("caption")
        if caption:
            role = "push button" if control["kind"] == "CommandButton" else "radio button"
            reader.find(window, role, caption_shown(caption))

    # The code "x", then "Copy": the message is Russian and names the text.
    box = next(node for node in reader.walk(window) if reader.role(node) == "text")
    session.click(reader.centre(box))
    session.xdotool("key", "ctrl+a")
    session.xdotool("type", "--delay", "20", "x")
    wait_until("the code box holds x", lambda: (reader.text(box) == "x", reader.text(box)))
    session.click(reader.centre(reader.find(window, "push button", "Copy")))

    def alert():
        reader.pump()
        for node in reader.walk(app):
            if reader.role(node) == "alert" and reader.showing(node):
                said = " ".join(n.name for n in reader.walk(node) if n.name)
                return said, said
        return None, None
    said = wait_until("the message for the code x", alert)[0]
    print(f"the message for the code x: {said}")
    check('"x"' in said and "не число" in said, f"the message is not the Russian one: {said!r}")
    session.xdotool("key", "Return")


def inside(arguments):
    artifacts = Path(arguments.artifacts)
    artifacts.mkdir(parents=True, exist_ok=True)
    with XServer() as x:
        bus = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                               env=dict(os.environ, DISPLAY=x.display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            reader = Reader()
            for language, visit in (("C", english_visit), ("ru_RU.UTF-8", russian_visit)):
                session = Session(arguments.ropdemo, x.display, language,
                                  artifacts / f"screen_reader.{language}.log")
                try:
                    visit(reader, session)
                finally:
                    session.close()
        finally:
            end_process(bus)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ropdemo", required=True, help="the program under test")
    parser.add_argument("--artifacts", required=True, help="folder for the program's logs")
    parser.add_argument("--timeout", type=float, default=150)
    arguments = parser.parse_args()
    if os.environ.get(INSIDE):
        try:
            return inside(arguments)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
    # A D-Bus session of its own, in a process group of its own, ended with everything in it.
    session = subprocess.Popen(
        ["dbus-run-session", "--", sys.executable, __file__, *sys.argv[1:]],
        env=dict(os.environ, **{INSIDE: "1"}), start_new_session=True)
    try:
        return session.wait(timeout=arguments.timeout)
    except subprocess.TimeoutExpired:
        print(f"FAILED: not done within {arguments.timeout:.0f} s", file=sys.stderr)
        return 1
    finally:
        try:
            os.killpg(session.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


if __name__ == "__main__":
    sys.exit(main())
