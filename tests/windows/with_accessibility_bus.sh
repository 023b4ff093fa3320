#!/bin/sh
# Runs a window test on a private Xvfb with the desktop's accessibility bus (AT-SPI) in a D-Bus
# session of its own, so that Qt passes accessibility events on as it does for a screen reader.
# The test is told that it must see them (ROPDEMO_REQUIRE_ACCESSIBILITY=1).
# Usage: with_accessibility_bus.sh TEST_EXECUTABLE [TEST_ARGUMENTS...]
set -eu

if [ -z "${ROPDEMO_IN_BUS:-}" ]; then
    # One run on a new X server and D-Bus session; its status is the test's.
    run_once() {
        display_file=$(mktemp)
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
        xvfb=$!
        for _ in $(seq 100); do
            [ -s "$display_file" ] && break
            sleep 0.05
        done
        status=0
        DISPLAY=":$(cat "$display_file")" ROPDEMO_IN_BUS=1 dbus-run-session -- "$0" "$@" || status=$?
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        rm -f "$display_file"
        return "$status"
    }
    # FIXME: once in a while, after every case has passed, the test program's X connection
    # breaks as it exits ("X connection to :0 broken") and it ends with status 1. Until the cause
    # is found, a failed run is repeated once on a new server; a real failure fails twice.
    if run_once "$@"; then
        exit 0
    fi
    echo "with_accessibility_bus.sh: the run failed; once more on a new X server" >&2
    run_once "$@"
    exit $?
fi

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
trap 'kill "$launcher" 2>/dev/null' EXIT
# The toolkit asks for the accessibility bus once, at start: it must be there first.
for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.05
done
QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    ROPDEMO_REQUIRE_ACCESSIBILITY=1 "$@"
