#!/usr/bin/env bash
# Writes docs/screenshots/*.png: the real program's windows on a private Xvfb at 96 DPI, each
# cropped to its window. Builds the release preset first, unless the path of an already built
# ropdemo is given.
# Usage: scripts/screenshots.sh [PATH_TO_ROPDEMO]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ge 1 ]; then
    ropdemo=$(realpath "$1")
else
    scripts/install-deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release
    ropdemo=$PWD/build/release/app/ropdemo
fi

runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT
chmod 700 "$runtime_dir"
export XDG_RUNTIME_DIR=$runtime_dir DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p docs/screenshots

/usr/bin/python3 - "$ropdemo" docs/screenshots <<'EOF'
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, "tests/e2e")
from layout import load_forms  # noqa: E402
from pixels import Image, Rect  # noqa: E402
from visit import (ALARM_CLOCK, SEA_SHELLS, Window, accepts_decoded, accepts_mapped,  # noqa: E402
                   scaled, wait_for_picture)
from x_session import Desktop, Program, XServer, check, wait_until  # noqa: E402

ropdemo, out = sys.argv[1], Path(sys.argv[2])
DPI = 96
forms = load_forms("resources/forms", DPI)


def settled(window):
    """The window's client area once two screenshots in a row agree."""
    previous = [None]

    def probe():
        shot = window.client()
        same = previous[0] is not None and shot.data == previous[0].data
        previous[0] = shot
        return (shot if same else None), "still changing"
    # A button repaints a moment after the pointer leaves it; two equal screenshots taken
    # before that would not show it.
    time.sleep(0.2)
    return wait_until(f'"{window.layout.caption}" settles', probe)[0]


def save(window, name):
    # The pointer goes to a corner of the screen, so no button shows its hover look.
    desktop.xdotool("mousemove", "--sync", 1279, 1023)
    settled(window).save_png(out / name)
    print(f"wrote {out / name}")


with XServer() as server:
    desktop = Desktop(server.display)
    program = Program(ropdemo, server.display, DPI).start("/dev/null")
    try:
        menu = Window(desktop, forms["Form1"])
        save(menu, "main_menu.png")

        menu.click("Copy")
        window = Window(desktop, forms["Form2"])
        source = wait_for_picture("the clock", lambda: window.picture("Picture1"),
                                  accepts_decoded(Image.from_file(ALARM_CLOCK)))
        inner = window.layout.picture_inner("Picture2")
        window.click("Copy")
        wait_for_picture("the copy", lambda: window.picture("Picture2"),
                         accepts_mapped(source, scaled(source, inner.width, inner.height)))
        save(window, "copy_window.png")
        window.click("Enlarged copy ")
        controls = [rect.grown(3) for rect in window.layout.controls.values()]
        wait_for_picture("the enlarged copy", window.client,
                         accepts_mapped(source, scaled(source, *window.layout.client_size),
                                        skip=lambda x, y: any(r.contains(x, y)
                                                              for r in controls)))
        save(window, "copy_window_enlarged.png")
        window.click("Exit")

        Window(desktop, forms["Form1"]).click("Copy & OpCode")
        window = Window(desktop, forms["Form3"])
        wait_for_picture("the sea shells", lambda: window.picture("Picture2"),
                         accepts_decoded(Image.from_file(SEA_SHELLS)))
        save(window, "rop_window.png")
        window.select_option("vbPatCopy ")
        window.click("Copy 2")
        magenta = bytes((255, 0, 255))

        def hatch():
            # PATCOPY paints the magenta hatch over the rectangle that Picture1 covers: lines
            # rising from bottom-left to top-right, x + y = 7 modulo 8 from the box's inner corner.
            source = window.layout.picture_inner("Picture1")
            corner = window.picture("Picture2").crop(Rect(0, 0, source.width, source.height))
            lines = [(x, y) for y in range(corner.height) for x in range(corner.width)
                     if corner.pixel(x, y) == magenta]
            astray = sum((x + y) % 8 != 7 for x, y in lines)
            return (len(lines) > corner.width * corner.height // 16 and astray == 0,
                    f"{len(lines)} magenta pixels, {astray} off the rising lines")
        wait_until("the rising magenta hatch", hatch)
        save(window, "rop_window_pattern.png")

        # The operation explorer of that Picture2, with SRCINVERT selected.
        desktop.key("ctrl+e")
        explorer = desktop.find_window("All 256 operations")
        # The pointer is still in the screen's corner, away from the grid.
        desktop.type("66")
        area = desktop.geometry(explorer)

        def explorer_settled():
            previous = [None]

            def probe():
                shot = desktop.screenshot().crop(area)
                same = previous[0] is not None and shot.data == previous[0].data
                previous[0] = shot
                return (shot if same else None), "still changing"
            time.sleep(0.2)
            return wait_until("the operation explorer settles", probe)[0]
        explorer_settled().save_png(out / "explorer.png")
        print(f"wrote {out / 'explorer.png'}")
        desktop.key("Escape")
        desktop.wait_until_gone("All 256 operations")
        window.click("Exit")
        Window(desktop, forms["Form1"]).click("Exit")
        check(program.wait_for_exit() == 0, "the program did not end with status 0")
    finally:
        program.stop()
EOF
