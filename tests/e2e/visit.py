#!/usr/bin/python3
"""End-to-end test of ropdemo on a real X server, driven as a person drives it.

Starts its own Xvfb, with or without a window manager (openbox), starts the real program at the
given DPI and makes one whole visit: the main menu, the five copies of the scaled copy window,
the raster operation window's copies under DSTINVERT, SRCCOPY chosen by option and SRCCOPY typed
as a code, "Restore image", the message box for a code that is no number, and the way back to
"Exit"; both demonstration windows open centred on the screen's available area, frame included.
A second run of the program closes each window as a title bar's close button does (the standard
close request, or the window manager's Alt+F4). Under a window manager a third run uses the
keyboard alone: Return, keypad Enter, Space and Tab between the buttons, a code built with Tab
from option 13, a pasted line as a code, a code chosen in the operation explorer that Ctrl+E
opens, Alt+F4 on each window; the window shown has the keyboard each time, and a window the user
moved comes back where it was left. Every effect is read from
screenshots of what the X server shows and compared with the pixels that the program must show,
worked out from the source picture on screen and the window descriptions.

Usage: visit.py --ropdemo PATH --dpi 96|120 [--window-manager openbox] [--artifacts DIR]
"""

import argparse
import contextlib
import sys
import tempfile
import traceback
from pathlib import Path

# The helpers beside this script are imported from the source tree, which stays clean.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from layout import load_forms  # noqa: E402
from pixels import (Image, Rect, identity_map, mirrored, score_equal,  # noqa: E402
                    score_mapped, stretch_map)
from x_session import (Clipboard, Desktop, Failure, Program, WindowManager,  # noqa: E402
                       XServer, check, wait_until)

SOURCE_DIRECTORY = Path(__file__).resolve().parents[2]
FORMS = SOURCE_DIRECTORY / "resources" / "forms"
ALARM_CLOCK = SOURCE_DIRECTORY / "resources" / "pictures" / "alarm_clock.jpg"
SEA_SHELLS = SOURCE_DIRECTORY / "resources" / "pictures" / "sea_shells.jpg"
MESSAGE_BOX_CAPTION = "ropdemo"
EXPLORER_CAPTION = "All 256 operations"

# A scaled copy may sample a source pixel one away from where the test expects it, and only a
# few edge pixels may differ beyond that; a wrong or unmirrored picture differs in far more.
SCALED_MATCH = 0.995
# Pictures decoded by the program and by ImageMagick may differ by rounding in a few pixels.
DECODED_TOLERANCE = 8
DECODED_MATCH = 0.99


def log(message):
    print(message, flush=True)


class Window:
    """A visible window of the program: its X id, its client area on screen, its layout."""

    def __init__(self, desktop, layout):
        self.desktop = desktop
        self.layout = layout
        self.id = desktop.find_window(layout.caption)
        self.area = desktop.geometry(self.id)
        check((self.area.width, self.area.height) == layout.client_size,
              f'"{layout.caption}" is {self.area.width}x{self.area.height} pixels, '
              f"expected {layout.client_size[0]}x{layout.client_size[1]} from its description")

    def on_screen(self, rect):
        return rect.moved(self.area.x, self.area.y)

    def check_centred(self):
        """The whole window, frame included, lies centred on the screen's available area (to
        the pixel an odd difference leaves over); without a window manager the client area is
        the whole window."""
        def probe():
            frame = self.desktop.frame(self.id)
            area = self.desktop.work_area()
            offset = (2 * (frame.x - area.x) - (area.width - frame.width),
                      2 * (frame.y - area.y) - (area.height - frame.height))
            centred = all(abs(value) <= 1 for value in offset)
            return centred, f"frame {frame} on {area}, twice off centre by {offset}"
        _, detail = wait_until(f'"{self.layout.caption}" centred', probe)
        log(f'ok - "{self.layout.caption}" opens centred: {detail}')

    def has_keyboard(self):
        wait_until(f'"{self.layout.caption}" has the keyboard',
                   lambda: (self.desktop.has_keyboard(self.id), self.desktop.visible_captions()))

    def click(self, caption):
        """Clicks the middle of the button with this caption."""
        self.desktop.click(*self.on_screen(self.layout.by_caption(caption)).centre())

    def select_option(self, caption):
        """Clicks the round indicator at the left end of the option button."""
        rect = self.on_screen(self.layout.by_caption(caption))
        self.desktop.click(rect.x + 8, rect.y + rect.height // 2)

    def grab(self, rect):
        """What the screen shows in `rect` (client coordinates), from a new screenshot."""
        return self.desktop.screenshot().crop(self.on_screen(rect))

    def picture(self, name):
        return self.grab(self.layout.picture_inner(name))

    def client(self):
        return self.grab(Rect(0, 0, *self.layout.client_size))

    def type_into(self, name, text):
        """Types `text` into a text box, replacing what it holds. Each edit of Text1 moves the
        focus to option 13, so the box is clicked again (at its right end, which puts the
        caret after the text) before every character."""
        box = self.on_screen(self.layout.rect(name))
        for position, character in enumerate(text):
            self.desktop.focus(self.id)
            self.desktop.click(box.x + box.width - 6, box.y + box.height // 2)
            self.desktop.key("ctrl+a" if position == 0 else "End")
            self.desktop.type(character)


def paste(base, patch, x, y):
    """`base` with `patch` drawn over it at (x, y), clipped to `base`."""
    rows = bytearray(base.data)
    width = min(patch.width, base.width - x)
    for row in range(min(patch.height, base.height - y)):
        start = ((y + row) * base.width + x) * 3
        rows[start:start + width * 3] = patch.data[row * patch.width * 3:
                                                   (row * patch.width + width) * 3]
    return Image(base.width, base.height, rows)


def expect_change(description, before, grab, accepts):
    """Waits until `grab()` shows what `accepts` accepts, after checking that the picture
    before the action is not accepted too: otherwise the check would show nothing."""
    verdict, detail = accepts(before)
    check(not verdict, f"{description}: the check already accepts the picture before the "
                       f"action ({detail}), so it cannot tell whether the action worked")
    result, detail = wait_until(description, lambda: accepts(grab()))
    log(f"ok - {description}: {detail}")
    return result


def scaled(source, width, height, mirror_x=False, mirror_y=False):
    """The maps of `source` scaled to width x height, optionally mirrored."""
    x_map = stretch_map(source.width, width)
    y_map = stretch_map(source.height, height)
    return (mirrored(x_map) if mirror_x else x_map, mirrored(y_map) if mirror_y else y_map)


def accepts_mapped(source, maps, threshold=SCALED_MATCH, skip=None):
    def accepts(picture):
        score = score_mapped(picture, source, *maps, skip=skip)
        return (picture if score.fraction >= threshold else None), score
    return accepts


def accepts_exactly(expected):
    def accepts(picture):
        score = score_equal(picture, expected)
        return (picture if score.matched == score.compared else None), score
    return accepts


def accepts_decoded(expected):
    """A picture box showing this picture file from its top-left corner."""
    def accepts(picture):
        score = score_equal(picture, expected.crop(Rect(0, 0, picture.width, picture.height)),
                            tolerance=DECODED_TOLERANCE)
        return (picture if score.fraction >= DECODED_MATCH else None), score
    return accepts


def wait_for_picture(description, grab, accepts):
    result, detail = wait_until(description, lambda: accepts(grab()))
    log(f"ok - {description}: {detail}")
    return result


def wait_for_file(window, control, what, path):
    """Waits until a picture box of the window shows the picture in the file; returns what it
    shows."""
    return wait_for_picture(f"{control} shows {what}", lambda: window.picture(control),
                            accepts_decoded(Image.from_file(path)))


def scaled_copy_window(desktop, forms):
    """Main menu "Copy", the five copies, "Exit" back to the main menu."""
    menu = Window(desktop, forms["Form1"])
    menu.click("Copy")
    window = Window(desktop, forms["Form2"])
    check(not desktop.visible_windows(menu.layout.caption), "the main menu is still visible")
    log('ok - "Copy" on the main menu shows the scaled copy window alone')
    window.check_centred()

    source = wait_for_file(window, "Picture1", "the alarm clock from its top-left corner",
                           ALARM_CLOCK)
    destination = window.layout.picture_inner("Picture2")
    before = window.picture("Picture2")
    check(before.distinct_colours() == 1,
          f"Picture2 is not empty on the first visit: {before.distinct_colours()} colours")
    width, height = destination.width, destination.height

    def picture2():
        return window.picture("Picture2")

    window.click("Copy")
    copy = expect_change('"Copy" fills Picture2 with the clock', before, picture2,
                         accepts_mapped(source, scaled(source, width, height)))
    window.click("Flip horizontally ")
    flipped = expect_change('"Flip horizontally " mirrors it left to right', copy, picture2,
                            accepts_mapped(source, scaled(source, width, height, mirror_x=True)))
    window.click("Flip vertically ")
    upside_down = expect_change('"Flip vertically " turns it upside down', flipped, picture2,
                                accepts_mapped(source,
                                               scaled(source, width, height, mirror_y=True)))

    # The reduced copy covers width / 2 by height / 2 pixels, which may be fractional: the row
    # and column at that edge are left out, the rest of Picture2 must keep the upside-down copy.
    quarter = Rect(0, 0, int(width / 2) - 1, int(height / 2) - 1)
    x_map = [int((i + 0.5) * source.width / (width / 2)) for i in range(quarter.width)]
    y_map = [int((i + 0.5) * source.height / (height / 2)) for i in range(quarter.height)]

    def accepts_reduced(picture):
        reduced = score_mapped(picture.crop(quarter), source, x_map, y_map)
        kept = score_mapped(picture, upside_down, identity_map(width), identity_map(height),
                            neighbours=False,
                            skip=lambda x, y: x <= quarter.width + 1 and y <= quarter.height + 1)
        verdict = reduced.fraction >= SCALED_MATCH and kept.matched == kept.compared
        return (picture if verdict else None), f"quarter: {reduced}; the rest: {kept}"

    window.click("Reduced copy ")
    expect_change('"Reduced copy " shrinks it into the top-left quarter, the rest is kept',
                  upside_down, picture2, accepts_reduced)

    # The enlarged copy lies on the window itself, beneath the controls: it is checked where
    # the window's own surface shows, a few pixels away from every control.
    controls = [rect.grown(3) for rect in window.layout.controls.values()]
    client_width, client_height = window.layout.client_size
    background = window.client()
    window.click("Enlarged copy ")
    expect_change('"Enlarged copy " covers the window between its controls', background,
                  window.client,
                  accepts_mapped(source, scaled(source, client_width, client_height),
                                 skip=lambda x, y: any(r.contains(x, y) for r in controls)))

    check(score_equal(window.picture("Picture1"), source).fraction == 1.0,
          "Picture1 changed while the copies were made")
    window.click("Exit")
    desktop.wait_until_gone(window.layout.caption)
    Window(desktop, forms["Form1"])
    log('ok - "Exit" hides the scaled copy window and shows the main menu')


def raster_operation_window(desktop, program, forms):
    """Main menu "Copy & OpCode", the copies under three operations, "Restore image", a code
    that is no number, "Exit" back to the main menu."""
    menu = Window(desktop, forms["Form1"])
    menu.click("Copy & OpCode")
    window = Window(desktop, forms["Form3"])
    check(not desktop.visible_windows(menu.layout.caption), "the main menu is still visible")
    log('ok - "Copy & OpCode" on the main menu shows the raster operation window alone')
    window.check_centred()

    source = wait_for_file(window, "Picture1", "the alarm clock", ALARM_CLOCK)
    shells = wait_for_file(window, "Picture2", "the sea shells", SEA_SHELLS)
    destination = window.layout.picture_inner("Picture2")

    def picture2():
        return window.picture("Picture2")

    window.click("Copy")
    inverted = expect_change('"Copy" under the default DSTINVERT inverts Picture2', shells,
                             picture2, accepts_exactly(shells.inverted()))

    window.select_option("vbSrcCopy")
    window.click("Copy 2")
    at_own_size = expect_change(
        '"vbSrcCopy" and "Copy 2" put the clock at its own size in the top-left corner',
        inverted, picture2, accepts_exactly(paste(inverted, source, 0, 0)))

    window.type_into("Text1", "&HCC0020")
    window.click("Copy")
    stretched = expect_change('the typed code "&HCC0020" and "Copy" stretch the clock over '
                              "Picture2", at_own_size, picture2,
                              accepts_mapped(source, scaled(source, destination.width,
                                                            destination.height)))

    restore_file = Path(program.executable).resolve().parent / "foto_ru.jpg"
    window.click("Restore image")
    restored = expect_change('"Restore image" shows the picture file again', stretched,
                             picture2, accepts_decoded(Image.from_file(restore_file)))

    window.type_into("Text1", "word")
    window.click("Copy")
    box = desktop.find_window(MESSAGE_BOX_CAPTION)
    check(program.running(), "the program ended on a code that is no number")
    log('ok - a typed word and "Copy" show a message box; the program runs on')
    desktop.focus(box)
    desktop.key("Return")
    desktop.wait_until_gone(MESSAGE_BOX_CAPTION)
    check(program.running(), "the program ended when the message box was dismissed")
    wait_for_picture("Picture2 is unchanged after the message box", picture2,
                     accepts_exactly(restored))

    window.click("Exit")
    desktop.wait_until_gone(window.layout.caption)
    Window(desktop, forms["Form1"])
    log('ok - "Exit" hides the raster operation window and shows the main menu')


def whole_visit(desktop, program, forms):
    """Both demonstration windows and back, then "Exit" on the main menu."""
    scaled_copy_window(desktop, forms)
    raster_operation_window(desktop, program, forms)
    Window(desktop, forms["Form1"]).click("Exit")
    status = program.wait_for_exit()
    check(status == 0, f'"Exit" on the main menu ended the program with status {status}')
    log('ok - "Exit" on the main menu ends the program with status 0')


def close(desktop, window, with_window_manager):
    """Closes a window as its title bar's close button does: the window manager's own Alt+F4
    on the window that has the keyboard, or without one the standard close request."""
    if with_window_manager:
        window.has_keyboard()
        desktop.key("alt+F4")
    else:
        desktop.request_close(window.id)


def keyboard_and_close_requests(desktop, program, forms, with_window_manager):
    """The focus starts on "Copy" and Tab goes round the main menu's three buttons. The title
    bar's close button takes a demonstration window back to the main menu, which shows it again
    as it was left, and ends the program on the main menu. A window is always visible."""

    def close_to_menu(window):
        close(desktop, window, with_window_manager)
        desktop.wait_until_gone(window.layout.caption)
        check(program.running(), f'closing "{window.layout.caption}" ended the program')
        menu = Window(desktop, forms["Form1"])
        log(f'ok - closing "{window.layout.caption}" shows the main menu again')
        return menu

    # Four steps round a ring of three buttons end one after where they started.
    menu = Window(desktop, forms["Form1"])
    desktop.focus(menu.id)
    desktop.key("Tab", "Tab", "Tab", "Tab", "space")
    window = Window(desktop, forms["Form3"])
    log('ok - the focus starts on "Copy"; Tab goes to "Copy & OpCode", "Exit", "Copy"')
    close_to_menu(window).click("Copy")

    window = Window(desktop, forms["Form2"])
    source = wait_for_file(window, "Picture1", "the alarm clock", ALARM_CLOCK)
    inner = window.layout.picture_inner("Picture2")
    accepts_copy = accepts_mapped(source, scaled(source, inner.width, inner.height))
    empty = window.picture("Picture2")
    window.click("Copy")
    expect_change('"Copy" fills Picture2', empty, lambda: window.picture("Picture2"),
                  accepts_copy)
    close_to_menu(window).click("Copy")
    window = Window(desktop, forms["Form2"])
    wait_for_picture("the scaled copy window comes back with its copy",
                     lambda: window.picture("Picture2"), accepts_copy)
    menu = close_to_menu(window)

    close(desktop, menu, with_window_manager)
    status = program.wait_for_exit()
    check(status == 0, f"closing the main menu ended the program with status {status}")
    log("ok - closing the main menu ends the program with status 0")


def keyboard_alone(desktop, program, forms):
    """Under a window manager, with the keyboard alone: each window shown has the keyboard;
    Return, keypad Enter and Space press the focused button and Tab moves on; a code is built in
    Text1 one character at a time with Tab from option 13; a line copied with its line break is
    pasted as a code; a code chosen in the operation explorer (Ctrl+E) is used by "Copy 2";
    Alt+F4 closes each window. A window moved by its title bar comes back where
    it was left."""

    def back_to_menu(window):
        close(desktop, window, True)
        desktop.wait_until_gone(window.layout.caption)
        check(program.running(), f'Alt+F4 on "{window.layout.caption}" ended the program')
        menu = Window(desktop, forms["Form1"])
        menu.has_keyboard()
        log(f'ok - Alt+F4 on "{window.layout.caption}" shows the main menu, which has the keyboard')
        return menu

    menu = Window(desktop, forms["Form1"])
    menu.has_keyboard()
    log("ok - the main menu has the keyboard at start")

    # The focus starts on "Copy", in the main menu and in the scaled copy window alike.
    desktop.key("Return")
    window = Window(desktop, forms["Form2"])
    window.has_keyboard()
    window.check_centred()
    log('ok - Return on "Copy" shows the scaled copy window, which has the keyboard')
    first_place = desktop.frame(window.id)
    source = wait_for_file(window, "Picture1", "the alarm clock", ALARM_CLOCK)
    inner = window.layout.picture_inner("Picture2")

    def copies():
        return window.picture("Picture2")

    empty = copies()
    desktop.key("Return")
    copy = expect_change('Return presses "Copy"', empty, copies,
                         accepts_mapped(source, scaled(source, inner.width, inner.height)))
    desktop.key("Tab", "space")
    flipped = expect_change('Tab and Space press "Flip horizontally "', copy, copies,
                            accepts_mapped(source, scaled(source, inner.width, inner.height,
                                                          mirror_x=True)))
    desktop.key("Tab", "KP_Enter")
    expect_change('Tab and keypad Enter press "Flip vertically "', flipped, copies,
                  accepts_mapped(source, scaled(source, inner.width, inner.height,
                                                mirror_y=True)))
    menu = back_to_menu(window)

    # The main menu kept its focus on "Copy".
    desktop.key("Tab", "Return")
    window = Window(desktop, forms["Form3"])
    window.has_keyboard()
    window.check_centred()
    log('ok - Tab and Return on "Copy & OpCode" show the raster operation window, which has '
        'the keyboard')
    source = wait_for_file(window, "Picture1", "the alarm clock", ALARM_CLOCK)
    shells = wait_for_file(window, "Picture2", "the sea shells", SEA_SHELLS)

    def destination():
        return window.picture("Picture2")

    # Option 0 has the focus. Shift+Tab goes back to "Copy 2", then into Text1. The first
    # character replaces the text; the focus then goes to option 13, and Tab comes back into
    # Text1 with the caret after the text before each further one.
    code = "13369376"
    desktop.key("shift+Tab", "shift+Tab", "ctrl+a")
    desktop.type(code[0])
    for character in code[1:]:
        desktop.key("Tab")
        desktop.type(character)
    # From option 13: Tab to Text1, Tab to "Copy 2", Return: the clock at its own size.
    desktop.key("Tab", "Tab", "Return")
    at_own_size = expect_change(f'"{code}" built with Tab from option 13, then "Copy 2" by Return',
                                shells, destination,
                                accepts_exactly(paste(shells, source, 0, 0)))

    # A line copied with its line break: DSTINVERT. Shift+Tab from "Copy 2" into Text1, select
    # all, paste; from option 13 three steps back reach "Copy".
    with Clipboard(desktop.display, "5570569\n"):
        desktop.key("shift+Tab", "ctrl+a", "ctrl+v")
        desktop.key("shift+Tab", "shift+Tab", "shift+Tab", "Return")
        expect_change('the pasted line "5570569⏎" and "Copy" invert Picture2', at_own_size,
                      destination, accepts_exactly(at_own_size.inverted()))
    check(not desktop.visible_windows(MESSAGE_BOX_CAPTION), "a message box came up")

    # Ctrl+E opens the operation explorer beside the window, with the keyboard. Two digits go
    # to SRCCOPY and Return writes its code into Text1, which selects option 13; Escape closes
    # the explorer and the window has the keyboard again, its focus on option 13, so Tab, Tab
    # and Return press "Copy 2": the clock at its own size.
    inverted = destination()
    desktop.key("ctrl+e")
    explorer = desktop.find_window(EXPLORER_CAPTION)
    wait_until("the operation explorer has the keyboard",
               lambda: (desktop.has_keyboard(explorer), desktop.visible_captions()))
    log('ok - Ctrl+E opens the operation explorer, which has the keyboard')
    desktop.type("cc")
    desktop.key("Return", "Escape")
    desktop.wait_until_gone(EXPLORER_CAPTION)
    window.has_keyboard()
    desktop.key("Tab", "Tab", "Return")
    expect_change('"CC" and Return in the explorer, then "Copy 2" in the window', inverted,
                  destination, accepts_exactly(paste(inverted, source, 0, 0)))
    menu = back_to_menu(window)

    # A window the user moved comes back where it was left.
    desktop.key("shift+Tab", "Return")
    window = Window(desktop, forms["Form2"])
    window.has_keyboard()
    place = desktop.frame(window.id)
    check(place == first_place, f"the second visit opens at {place}, not at {first_place}")
    _, _, top, _ = desktop.frame_extents(window.id)
    title_bar = (place.x + place.width // 2, place.y + top // 2)
    move = (-150, 90)
    desktop.drag(title_bar, (title_bar[0] + move[0], title_bar[1] + move[1]))
    def dragged():
        frame = desktop.frame(window.id)
        return (frame if frame != place else None), frame

    moved, _ = wait_until("the window follows its title bar", dragged)
    check((moved.x - place.x, moved.y - place.y) == move,
          f"dragging the title bar by {move} moved the window from {place} to {moved}")
    back_to_menu(window)
    desktop.key("Return")
    window = Window(desktop, forms["Form2"])
    window.has_keyboard()
    again = desktop.frame(window.id)
    check(again == moved, f"the moved window comes back at {again}, not at {moved}")
    log(f"ok - moved to {moved}, the window comes back there")
    menu = back_to_menu(window)

    close(desktop, menu, True)
    status = program.wait_for_exit()
    check(status == 0, f"Alt+F4 on the main menu ended the program with status {status}")
    log("ok - Alt+F4 on the main menu ends the program with status 0")


def run(arguments):
    forms = load_forms(FORMS, arguments.dpi)
    artifacts = Path(arguments.artifacts or tempfile.mkdtemp(prefix="ropdemo-e2e-"))
    artifacts.mkdir(parents=True, exist_ok=True)
    with_window_manager = arguments.window_manager == "openbox"
    suffix = f"{arguments.dpi}dpi" + ("-openbox" if with_window_manager else "")
    scenarios = [("visit", whole_visit),
                 ("close", lambda *a: keyboard_and_close_requests(*a, with_window_manager))]
    if with_window_manager:
        scenarios.append(("keyboard", keyboard_alone))
    with contextlib.ExitStack() as stack:
        server = stack.enter_context(XServer())
        if with_window_manager:
            stack.enter_context(WindowManager(server.display, artifacts / f"openbox-{suffix}"))
        desktop = Desktop(server.display)
        stack.callback(desktop.close)
        log(f"# Xvfb on {server.display}, {arguments.dpi} DPI, "
            f"{'openbox' if with_window_manager else 'no window manager'}")
        # Each scenario starts the program afresh on the same server.
        for name, scenario in scenarios:
            program = Program(arguments.ropdemo, server.display, arguments.dpi)
            log_path = artifacts / f"{name}-{suffix}.log"
            program.start(log_path)
            try:
                scenario(desktop, program, forms)
            except Exception:
                shot = artifacts / f"{name}-{suffix}-failure.png"
                try:
                    desktop.screenshot().save_png(shot)
                    log(f"# screen at the failure: {shot}")
                except Exception as error:
                    log(f"# no screenshot of the failure: {error}")
                log(f"# program output: {log_path}")
                raise
            finally:
                program.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ropdemo", required=True, help="the program under test")
    parser.add_argument("--dpi", type=int, choices=(96, 120), required=True)
    parser.add_argument("--window-manager", choices=("none", "openbox"), default="none",
                        help="run a window manager on the X server")
    parser.add_argument("--artifacts", help="folder for logs and failure screenshots")
    arguments = parser.parse_args()
    try:
        run(arguments)
    except Failure as failure:
        log(f"FAIL: {failure}")
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    log("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
