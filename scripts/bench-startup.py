#!/usr/bin/python3
"""Start-up benchmark: time to the first painted main menu, and peak memory, of ropdemo against
a minimal Qt Widgets program with three buttons, measured alternately in one run on one X server.

Usage: scripts/bench-startup.py BUILD_DIR [RUNS]   (needs Xvfb and python3-xlib)

A program counts as painted when its top-level window is viewable and the pixel at (5, 5) of its
client area is no longer black (both programs paint a light button-face background there). Peak
memory is VmHWM of the process read at that moment.
"""
import os
import statistics
import subprocess
import sys
import time

from Xlib import X, display as xdisplay


def start_xvfb():
    for number in range(80, 100):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    return server, f":{number}"
                time.sleep(0.05)
            server.kill()
    sys.exit("bench-startup: no free X display")


def find_window(dpy, title):
    for child in dpy.screen().root.query_tree().children:
        try:
            name = child.get_wm_name()
            if name == title and child.get_attributes().map_state == X.IsViewable:
                return child
        except Exception:
            pass
    return None


def measure(dpy, command, title, environment):
    start = time.perf_counter()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = start + 20
        while time.perf_counter() < deadline:
            window = find_window(dpy, title)
            if window is not None:
                try:
                    pixel = window.get_image(5, 5, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
                except Exception:
                    pixel = b"\0\0\0\0"
                if pixel[:3] != b"\0\0\0":
                    elapsed = time.perf_counter() - start
                    with open(f"/proc/{process.pid}/status") as status:
                        peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM"))
                    return elapsed, peak
            time.sleep(0.001)
        sys.exit(f"bench-startup: {title} did not paint within 20 s")
    finally:
        process.kill()
        process.wait()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    programs = {
        "minimal": ([os.path.join(build, "bench/startup/minimal_menu")], "Minimal menu"),
        "ropdemo": ([os.path.join(build, "app/ropdemo")], "Form1"),
    }
    server, name = start_xvfb()
    try:
        environment = dict(os.environ, DISPLAY=name, DBUS_SESSION_BUS_ADDRESS="disabled:",
                           QT_QPA_PLATFORM="xcb")
        dpy = xdisplay.Display(name)
        results = {key: [] for key in programs}
        for key, (command, title) in programs.items():
            measure(dpy, command, title, environment)  # warm the file cache
        for _ in range(runs):
            for key, (command, title) in programs.items():
                results[key].append(measure(dpy, command, title, environment))
        base_time = statistics.median(t for t, _ in results["minimal"])
        base_memory = statistics.median(m for _, m in results["minimal"])
        print(f"{'program':10} {'first paint ms':>15} {'ratio':>7} {'peak MB':>9} {'ratio':>7}")
        for key in programs:
            t = statistics.median(t for t, _ in results[key])
            m = statistics.median(m for _, m in results[key])
            print(f"{key:10} {t * 1000:15.1f} {t / base_time:7.2f} {m / 1024:9.1f} {m / base_memory:7.2f}")
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
