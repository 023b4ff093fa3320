#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; prints CTest's summary.
# The suite runs in four builds: the optimised test build (dev); built with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (asan); the test build with clang (clang); and
# the engine with its tests cross-built for 64-bit ARM and run under qemu (arm64). At the end it
# prints how long each build took to configure, build and test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

timings=()
for preset in dev asan clang arm64; do
    start=$SECONDS
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
    elapsed=$((SECONDS - start))
    timings+=("$(printf '%-6s %3dm%02ds' "$preset" $((elapsed / 60)) $((elapsed % 60)))")
done
printf 'test.sh: %s\n' "${timings[@]}"
