#!/usr/bin/env bash
# Installs what is missing, builds the program alone (not the tests and benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
# The tests and benchmarks need what only scripts/test.sh installs.
cmake --preset release -DROPDEMO_BUILD_TESTS=OFF -DROPDEMO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build --preset release --target ropdemo
program=build/release/app/ropdemo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: ropdemo is built at $program, but it needs a graphical session to show its" >&2
    echo "run: windows: start it from a terminal of your desktop (no DISPLAY is set here)." >&2
    exit 1
fi
exec "$program" "$@"
