#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user and the desktop find there:
# the program on PATH through bin/, its restore picture beside the real executable in
# libexec/ropdemo (a link into share/ropdemo), a valid desktop entry named after the AppStream id whose command and icon exist,
# the 64x64 icon, the AppStream metadata and the manual page. Needs no root and no display.
# Usage: install_tree.sh BUILD_DIR
set -euo pipefail

build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

link=$prefix/bin/ropdemo
if [ ! -L "$link" ]; then
    fail "bin/ropdemo is not a symbolic link"
elif [ "$(readlink "$link")" != ../libexec/ropdemo/ropdemo ]; then
    fail "bin/ropdemo points to $(readlink "$link"), not ../libexec/ropdemo/ropdemo"
fi
# The program looks for its picture in the folder of the file that the link resolves to.
real=$(readlink -f "$link" || true)
if [ "$real" != "$(readlink -f "$prefix/libexec/ropdemo/ropdemo")" ] || [ ! -x "$real" ]; then
    fail "bin/ropdemo does not lead to the executable libexec/ropdemo/ropdemo"
fi
# The picture itself is architecture-independent data and lives in share/ropdemo.
if ! file --brief --dereference "$(dirname "$real")/foto_ru.jpg" 2>/dev/null |
    grep -q '^JPEG image data'; then
    fail "no JPEG foto_ru.jpg beside the real executable"
fi
picture_link=$prefix/libexec/ropdemo/foto_ru.jpg
if [ ! -L "$picture_link" ] ||
    [ "$(readlink "$picture_link")" != ../../share/ropdemo/foto_ru.jpg ]; then
    fail "libexec/ropdemo/foto_ru.jpg is not a link to ../../share/ropdemo/foto_ru.jpg"
fi

app_id=io.github.ropdemo.ropdemo
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if [ ! -f "$metainfo" ]; then
    fail "no share/metainfo/$app_id.metainfo.xml"
elif ! grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"; then
    fail "the AppStream metadata does not launch $app_id.desktop"
fi
[ -f "$prefix/share/man/man1/ropdemo.1.gz" ] || fail "no manual page share/man/man1/ropdemo.1.gz"

desktop=$prefix/share/applications/$app_id.desktop
if [ ! -f "$desktop" ]; then
    fail "no share/applications/$app_id.desktop"
else
    if ! desktop-file-validate "$desktop"; then
        fail "the desktop entry does not validate"
    fi
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    icon_name=$(sed -n 's/^Icon=//p' "$desktop")
    [ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not a program in bin/"
    icon=$prefix/share/icons/hicolor/64x64/apps/$icon_name.png
    if ! file --brief "$icon" 2>/dev/null | grep -q '^PNG image data, 64 x 64'; then
        fail "Icon=$icon_name: no 64x64 PNG at share/icons/hicolor/64x64/apps/$icon_name.png"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the install tree failed; it holds:"
    (cd "$root" && find . | sort)
    exit 1
fi
echo "PASS: the install tree holds the program, its picture, the desktop entry, the icon," \
    "the AppStream metadata and the manual page"
