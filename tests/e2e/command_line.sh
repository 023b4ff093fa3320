#!/usr/bin/env bash
# The command line on a text console: no display, no platform chosen. --help and --version answer
# and end with status 0; an unknown option that starts with "--" gets one line naming it and the
# hint to --help on standard error, and status 2; Qt's own options start the program.
# Usage: command_line.sh PROGRAM VERSION
set -uo pipefail

program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# What a text console gives: no display of any kind.
console() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" \
        >"$work/out" 2>"$work/err"
}

console --help
status=$?
[ "$status" -eq 0 ] || fail "--help ends with status $status: $(cat "$work/err")"
folder=$(dirname "$(readlink -f "$program")")
for expected in "Usage: ropdemo" "-platform" "-style" "QT_QPA_PLATFORM" "ROPDEMO_SIMD" \
    "$folder/foto_ru.jpg"; do
    grep -qF -- "$expected" "$work/out" || fail "--help does not mention '$expected'"
done
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"

console --version
status=$?
[ "$status" -eq 0 ] || fail "--version ends with status $status"
[ "$(cat "$work/out")" = "ropdemo $version" ] ||
    fail "--version prints '$(cat "$work/out")', not 'ropdemo $version'"

console --colour=blue
status=$?
[ "$status" -eq 2 ] || fail "an unknown option ends with status $status, not 2"
[ ! -s "$work/out" ] || fail "an unknown option wrote to standard output"
mapfile -t lines <"$work/err"
[ "${#lines[@]}" -eq 2 ] &&
    [ "${lines[0]}" = "ropdemo: unknown option '--colour=blue'" ] &&
    [ "${lines[1]}" = "Try 'ropdemo --help' for more information." ] ||
    fail "an unknown option prints: $(cat "$work/err")"

# Qt's options, with one dash and with two: the program starts on the offscreen platform and
# runs until it is stopped.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= timeout 3 "$program" -platform offscreen \
    --style=Fusion -reverse >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 124 ] ||
    fail "with Qt's options the program ended with status $status: $(cat "$work/err")"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "PASS: --help and --version answer without a display; an unknown option gets status 2;" \
    "Qt's options start the program"
