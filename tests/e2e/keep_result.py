#!/usr/bin/python3
"""End-to-end test of keeping a result, asking for help, and the desktop knowing the program.

On its own Xvfb under openbox, driven by the keyboard as far as a person can: the main menu's
window class is the desktop entry's StartupWMClass and carries the icon at every size; in the
scaled copy window after "Copy", Ctrl+C puts Picture2 on the clipboard, read back as image/png
with xclip and compared pixel for pixel with what the screen shows; Ctrl+S through the real save
dialog (a whole path typed into its name field, then Return) writes a PNG compared the same way;
saves into /sys and into a path beneath a plain file (both fail for root too) show a message box,
leave no file, and the program runs on; a right click on Picture1 and "Copy
picture" copy that box; F1 opens the window's help and Escape closes it. Screenshots of the
context menu, the save dialog and the help window go to the artifacts folder.

Usage: keep_result.py --ropdemo PATH [--artifacts DIR]
"""

import argparse
import configparser
import contextlib
import sys
import tempfile
import traceback
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from layout import load_forms  # noqa: E402
from pixels import Image, score_equal  # noqa: E402
from x_session import (Desktop, Failure, Program, WindowManager,  # noqa: E402
                       XServer, check, wait_until)

SOURCE_DIRECTORY = Path(__file__).resolve().parents[2]
FORMS = SOURCE_DIRECTORY / "resources" / "forms"
DESKTOP_ENTRY = SOURCE_DIRECTORY / "packaging" / "io.github.ropdemo.ropdemo.desktop"
ICON_SIZES = {16, 24, 32, 48, 64, 128, 256}
XCLIP = "xclip"
MESSAGE_BOX_CAPTION = "ropdemo"
SAVE_DIALOG_CAPTION = "Save picture as"


def log(message):
    print(message, flush=True)


def inner_on_screen(desktop, window, layout, name):
    area = desktop.geometry(window)
    return layout.picture_inner(name).moved(area.x, area.y)


def clipboard_picture(desktop, scratch):
    """The clipboard's picture as image/png, decoded; None while it offers none."""
    result = desktop._run([XCLIP, "-selection", "clipboard", "-t", "image/png", "-o"],
                          check_status=False)
    if result.returncode != 0 or not result.stdout.startswith(b"\x89PNG"):
        return None
    path = scratch / "clipboard.png"
    path.write_bytes(result.stdout)
    return Image.from_file(path)


def expect_same(description, picture, screen):
    check((picture.width, picture.height) == (screen.width, screen.height),
          f"{description}: {picture.width}x{picture.height} pixels, the screen shows "
          f"{screen.width}x{screen.height}")
    score = score_equal(picture, screen)
    check(score.matched == score.compared, f"{description}: {score}")
    log(f"ok - {description}: {score}")


def window_class_and_icon(desktop, window):
    """WM_CLASS is the desktop entry's StartupWMClass, and _NET_WM_ICON holds every size."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(DESKTOP_ENTRY, encoding="utf-8")
    startup_class = entry["Desktop Entry"].get("StartupWMClass")
    check(startup_class, f"{DESKTOP_ENTRY.name} has no StartupWMClass")
    raw = desktop._property(window, "WM_CLASS")
    names = raw.split(b"\0")[:2] if isinstance(raw, bytes) else str(raw).split("\0")[:2]
    names = [n.decode() if isinstance(n, bytes) else n for n in names]
    check(len(names) == 2 and names[1] == startup_class,
          f"WM_CLASS is {names}, the desktop entry's StartupWMClass is {startup_class!r}")
    log(f"ok - WM_CLASS {names} matches StartupWMClass={startup_class}")
    icon = desktop._property(window, "_NET_WM_ICON")
    check(icon is not None, "the window carries no icon (_NET_WM_ICON)")
    values = list(icon)
    sizes = set()
    position = 0
    while position + 2 <= len(values):
        width, height = values[position], values[position + 1]
        sizes.add(width if width == height else (width, height))
        position += 2 + width * height
    check(ICON_SIZES <= sizes, f"the window's icon comes in {sorted(sizes, key=str)}, "
                               f"not every one of {sorted(ICON_SIZES)}")
    log(f"ok - the window's icon comes in {sorted(sizes)}")


def until_seen(desktop, keys, description, probe, attempts=4):
    """Presses `keys` until `probe` sees their effect: a window that has just taken the
    keyboard may drop the first keys before its toolkit has taken the focus."""
    for _ in range(attempts):
        desktop.key(*keys)
        try:
            return wait_until(description, probe, timeout=5)
        except Failure:
            continue
    return wait_until(description, probe, timeout=1)


def save_through_dialog(desktop, window, path, artifacts=None):
    """Ctrl+S, then the whole path typed into the dialog's name field, then Return."""
    desktop.focus(window)
    desktop.key("ctrl+s")
    dialog = desktop.find_window(SAVE_DIALOG_CAPTION)
    wait_until("the save dialog has the keyboard", lambda: (desktop.has_keyboard(dialog), None))
    frame = desktop.frame(dialog)
    before = desktop.screenshot().crop(frame)
    if artifacts:
        before.save_png(artifacts / "save-dialog.png")
    # The name field holds the suggested name, selected: the first key replaces it.
    until_seen(desktop, ("End",), "the dialog takes keys",
               lambda: (desktop.screenshot().crop(frame).data != before.data, None))
    # The name first, then the folder in front of it: the field's completion list pops up
    # while the text typed so far names a file or folder on disk, and on this X server it keeps
    # the keyboard from the program once it has shown. A name typed in front of matches none.
    desktop.key("ctrl+a")
    desktop.type(path.name)
    desktop.key("Home")
    desktop.type(f"{path.parent}/")
    until_seen(desktop, ("Return",), "the save dialog closes",
               lambda: (not desktop.visible_windows(SAVE_DIALOG_CAPTION), None))


def failing_save(desktop, program, window, path, shot=None):
    """The save fails with a message box; no file is left, and the program runs on. (What the
    message says is checked by the window tests: Qt's message box copies its text only on
    Windows.)"""
    save_through_dialog(desktop, window, path)
    box = desktop.find_window(MESSAGE_BOX_CAPTION)
    wait_until("the message box has the keyboard", lambda: (desktop.has_keyboard(box), None))
    if shot:
        desktop.screenshot().save_png(shot)
    until_seen(desktop, ("Return",), "the message box closes",
               lambda: (not desktop.visible_windows(MESSAGE_BOX_CAPTION), None))
    check(program.running(), f"the program ended after the failed save to {path}")
    check(not path.exists(), f"the failed save left {path}")
    log(f"ok - saving to {path} shows a message box; no file, the program runs on")


def scenario(desktop, program, forms, scratch, artifacts):
    menu = desktop.find_window(forms["Form1"].caption)
    wait_until("the main menu has the keyboard", lambda: (desktop.has_keyboard(menu), None))
    window_class_and_icon(desktop, menu)

    # The focus starts on "Copy", in the main menu and in the scaled copy window alike.
    desktop.key("Return")
    layout = forms["Form2"]
    window = desktop.find_window(layout.caption)
    wait_until("the scaled copy window has the keyboard",
               lambda: (desktop.has_keyboard(window), None))
    picture2 = inner_on_screen(desktop, window, layout, "Picture2")
    empty = desktop.screenshot().crop(picture2)
    desktop.key("Return")
    result, _ = wait_until('"Copy" fills Picture2',
                           lambda: (lambda shot: (shot if shot.distinct_colours() > 100
                                                  else None, shot.distinct_colours()))(
                               desktop.screenshot().crop(picture2)))
    check(score_equal(result, empty).fraction < 0.5, "Picture2 did not change")

    desktop.key("ctrl+c")
    copied, _ = wait_until("the clipboard offers Picture2 as image/png",
                           lambda: (clipboard_picture(desktop, scratch), None))
    expect_same("Ctrl+C copies Picture2 to the clipboard", copied, result)

    saved = scratch / "saved picture.png"
    save_through_dialog(desktop, window, saved, artifacts)
    wait_until(f"{saved} is written", lambda: (saved.exists(), None))
    expect_same("Ctrl+S saves Picture2 as PNG", Image.from_file(saved), result)

    plain = scratch / "plain"
    plain.write_text("a plain file where a folder would be\n", encoding="utf-8")
    failing_save(desktop, program, window, Path("/sys/ropdemo-e2e.png"),
                 artifacts / "save-failed.png")
    failing_save(desktop, program, window, plain / "beneath.png")
    expect_same("Picture2 is unchanged by the failed saves",
                desktop.screenshot().crop(picture2), result)

    # The context menu of Picture1, by mouse, then the keyboard: its first item.
    picture1 = inner_on_screen(desktop, window, layout, "Picture1")
    source = desktop.screenshot().crop(picture1)
    desktop.xdotool("mousemove", "--sync", *picture1.centre())
    desktop.xdotool("click", "3")
    wait_until("the context menu shows",
               lambda: (desktop.screenshot().crop(picture1).data != source.data, None))
    desktop.screenshot().save_png(artifacts / "context-menu.png")
    desktop.key("Down", "Return")
    copied, _ = wait_until("the clipboard offers Picture1",
                           lambda: (lambda p: (p if p and p.width == picture1.width else None,
                                               None))(clipboard_picture(desktop, scratch)))
    expect_same('"Copy picture" on Picture1 copies Picture1', copied, source)

    desktop.focus(window)
    desktop.key("F1")
    help_caption = f"Help: {layout.caption}"
    help_window = desktop.find_window(help_caption)
    wait_until("the help has the keyboard", lambda: (desktop.has_keyboard(help_window), None))
    desktop.screenshot().save_png(artifacts / "help.png")
    desktop.key("Escape")
    desktop.wait_until_gone(help_caption)
    wait_until("the scaled copy window has the keyboard again",
               lambda: (desktop.has_keyboard(window), None))
    log("ok - F1 opens the window's help, Escape closes it")

    desktop.key("alt+F4")
    desktop.wait_until_gone(layout.caption)
    menu = desktop.find_window(forms["Form1"].caption)
    wait_until("the main menu has the keyboard", lambda: (desktop.has_keyboard(menu), None))
    desktop.key("alt+F4")
    status = program.wait_for_exit()
    check(status == 0, f"the program ended with status {status}")


def run(arguments):
    forms = load_forms(FORMS, 96)
    artifacts = Path(arguments.artifacts or tempfile.mkdtemp(prefix="ropdemo-e2e-"))
    artifacts.mkdir(parents=True, exist_ok=True)
    with contextlib.ExitStack() as stack:
        scratch = Path(stack.enter_context(tempfile.TemporaryDirectory(prefix="ropdemo-keep-")))
        server = stack.enter_context(XServer())
        stack.enter_context(WindowManager(server.display, artifacts / "openbox-keep"))
        desktop = Desktop(server.display)
        stack.callback(desktop.close)
        log(f"# Xvfb on {server.display} under openbox")
        program = Program(arguments.ropdemo, server.display, 96)
        # The save dialog starts in the pictures folder of this home, not the user's.
        program.env["HOME"] = str(scratch)
        log_path = artifacts / "keep-result.log"
        program.start(log_path)
        try:
            scenario(desktop, program, forms, scratch, artifacts)
        except Exception:
            shot = artifacts / "keep-result-failure.png"
            with contextlib.suppress(Exception):
                desktop.screenshot().save_png(shot)
                log(f"# screen at the failure: {shot}")
            log(f"# program output: {log_path}")
            raise
        finally:
            program.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ropdemo", required=True, help="the program under test")
    parser.add_argument("--artifacts", help="folder for logs and screenshots")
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
