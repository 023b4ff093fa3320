#!/usr/bin/env bash
# Peak memory of "Restore image" with large generated photos: each photo becomes foto_ru.jpg
# beside bench/picture_memory/picture_memory, which restores it three times in the real raster
# operation window and prints each restore's peak resident memory above what the program held
# just before, as a ratio to the picture's decoded size (4 bytes a pixel). The first restore
# replaces the small picture Picture2 starts with, the later ones a picture as large.
#
#   scripts/bench-picture-memory.sh [BUILD_DIR]      (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
cmake --build "$build" -j2 --target picture_memory >/dev/null
tool="$build/bench/picture_memory/picture_memory"
photo="$(dirname "$tool")/foto_ru.jpg"
xdg="$(mktemp -d)"
trap 'rm -f "$photo"; rm -rf "$xdg"' EXIT

for case in "jpeg 8000 8000" "jpeg-grey 8000 8000" "jpeg-turned 8000 6000" "png 6000 6000" \
            "png-alpha 6000 6000"; do
    read -r kind width height <<<"$case"
    echo "== $kind $width x $height"
    XDG_RUNTIME_DIR="$xdg" QT_QPA_PLATFORM=offscreen "$tool" generate "$kind" "$width" "$height" "$photo"
    XDG_RUNTIME_DIR="$xdg" QT_QPA_PLATFORM=offscreen "$tool" restore 3 2>&1 | grep -v "does not support raise"
done
