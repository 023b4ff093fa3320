#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; prints CTest's summary.
# The suite runs twice: in the optimised test build (dev), then built with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer (asan).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
