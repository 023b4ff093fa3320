#!/usr/bin/python3
"""End-to-end test of ropdemo at a display scale: one picture pixel on one screen pixel.

Starts its own Xvfb and the real program on it with Qt's scaling on at a scale, set either by
QT_SCALE_FACTOR or, as a desktop at that scale does, by the X server's resources (Xft.dpi = 96 x
scale). The main menu and the raster operation window must measure what their descriptions' twips
give at 96 x scale DPI, to within a screen pixel. In the raster operation window, "vbPatCopy "
and "Copy 2" fill a rectangle of Picture1's inner size at the top-left of Picture2 with the box's
magenta hatch; from a screenshot, every row and every column of it must hold magenta lines one
screen pixel wide, 8 screen pixels apart, each row's lines one pixel along from the row above,
whichever way the lines run.

Usage: scaled_hatch.py --ropdemo PATH --scale 1.5 [--by environment|resources] [--artifacts DIR]
"""

import argparse
import subprocess
import sys
import tempfile
import traceback
from pathlib import Path

# The helpers beside this script are imported from the source tree, which stays clean.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))

from layout import load_forms  # noqa: E402
from pixels import Rect  # noqa: E402
from x_session import Desktop, Failure, Program, XServer, check, wait_until  # noqa: E402

SOURCE_DIRECTORY = Path(__file__).resolve().parents[2]
FORMS = SOURCE_DIRECTORY / "resources" / "forms"
XRDB = "xrdb"
MAGENTA = b"\xff\x00\xff"
PERIOD = 8


def log(message):
    print(message, flush=True)


class Window:
    """A visible window of the program and where its client area is on the screen."""

    def __init__(self, desktop, layout):
        self.desktop = desktop
        self.layout = layout
        self.id = desktop.find_window(layout.caption)
        self.area = desktop.geometry(self.id)
        expected = layout.client_size
        off = (self.area.width - expected[0], self.area.height - expected[1])
        check(all(abs(value) <= 1 for value in off),
              f'"{layout.caption}" is {self.area.width}x{self.area.height} screen pixels, '
              f"expected {expected[0]}x{expected[1]} (to within one) from its description")
        log(f'ok - "{layout.caption}" is {self.area.width}x{self.area.height} screen pixels, '
            f"its description gives {expected[0]}x{expected[1]}")

    def on_screen(self, rect):
        return rect.moved(self.area.x, self.area.y)

    def click_centre(self, name):
        self.desktop.click(*self.on_screen(self.layout.rect(name)).centre())


def lines_along(pixels):
    """Where magenta lies along a row or column of pixels, and what is wrong with it: lines one
    pixel wide, PERIOD pixels apart, nothing else magenta."""
    found = [index for index, pixel in enumerate(pixels) if pixel == MAGENTA]
    if len(found) < len(pixels) // PERIOD - 1:
        return found, f"{len(found)} magenta pixels in {len(pixels)}"
    gaps = {b - a for a, b in zip(found, found[1:])}
    if gaps != {PERIOD}:
        return found, f"magenta at {found[:6]}..., steps {sorted(gaps)}"
    return found, None


def hatch_problem(picture):
    """None when every row and column of `picture` holds the hatch; else what is wrong."""
    rows = []
    for y in range(picture.height):
        found, problem = lines_along([picture.pixel(x, y) for x in range(picture.width)])
        if problem:
            return f"row {y}: {problem}"
        rows.append(found[0] % PERIOD)
    for x in range(picture.width):
        _, problem = lines_along([picture.pixel(x, y) for y in range(picture.height)])
        if problem:
            return f"column {x}: {problem}"
    # The lines are diagonals: each row's lines lie one pixel along from the row above, always
    # the same way.
    steps = {(b - a) % PERIOD for a, b in zip(rows, rows[1:])}
    if steps not in ({1}, {PERIOD - 1}):
        return f"from row to row the lines move by {sorted(steps)} pixels"
    return None


def run(arguments):
    dpi = round(96 * arguments.scale)
    forms = load_forms(FORMS, dpi)
    artifacts = Path(arguments.artifacts or tempfile.mkdtemp(prefix="ropdemo-e2e-"))
    artifacts.mkdir(parents=True, exist_ok=True)
    name = f"hatch-scale{arguments.scale:g}-{arguments.by}"
    with XServer() as server:
        desktop = Desktop(server.display)
        try:
            if arguments.by == "resources":
                subprocess.run([XRDB, "-merge"], input=f"Xft.dpi: {dpi}\n".encode(), check=True,
                               env=desktop.env, timeout=15)
                scaling = {}
            else:
                scaling = {"QT_SCALE_FACTOR": f"{arguments.scale:g}"}
            log(f"# Xvfb on {server.display}, scale {arguments.scale:g} by {arguments.by}")
            program = Program(arguments.ropdemo, server.display, dpi, scaling=scaling)
            program.start(artifacts / f"{name}.log")
            try:
                check_hatch(desktop, forms, artifacts / f"{name}.png")
            except Exception:
                shot = artifacts / f"{name}-failure.png"
                desktop.screenshot().save_png(shot)
                log(f"# screen at the failure: {shot}")
                raise
            finally:
                program.stop()
        finally:
            desktop.close()


def check_hatch(desktop, forms, screenshot_path):
    menu = Window(desktop, forms["Form1"])
    menu.click_centre(forms["Form1"].captions["Copy & OpCode"])
    window = Window(desktop, forms["Form3"])
    layout = window.layout
    option = window.on_screen(layout.by_caption("vbPatCopy "))
    # The round indicator at the option's left end.
    desktop.click(option.x + option.height // 3, option.y + option.height // 2)

    inner = layout.picture_inner("Picture2")
    source = layout.picture_inner("Picture1")
    # The rectangle "Copy 2" fills, less a pixel at each side for where the box may lie at a
    # fractional scale.
    filled = window.on_screen(Rect(inner.x + 1, inner.y + 1, source.width - 2, source.height - 2))

    before = desktop.screenshot().crop(filled)
    check(hatch_problem(before) is not None,
          "Picture2 shows the hatch before \"Copy 2\": the check could not tell it worked")
    desktop.click(*window.on_screen(layout.by_caption("Copy 2")).centre())

    def probe():
        shot = desktop.screenshot()
        problem = hatch_problem(shot.crop(filled))
        return (shot if problem is None else None), problem or "the hatch"
    shot, _ = wait_until('"vbPatCopy " and "Copy 2" fill Picture2 with the hatch', probe)
    shot.save_png(screenshot_path)
    log(f"ok - {filled.width}x{filled.height} screen pixels of Picture2 show magenta lines one "
        f"screen pixel wide, {PERIOD} apart in every row and column ({screenshot_path})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ropdemo", required=True, help="the program under test")
    parser.add_argument("--scale", type=float, required=True, help="the display scale, as 1.5")
    parser.add_argument("--by", choices=("environment", "resources"), default="environment",
                        help="QT_SCALE_FACTOR, or the X server's Xft.dpi")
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
