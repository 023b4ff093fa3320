#!/usr/bin/env bash
# Builds the Debian package of a build folder with CPack and checks it as Debian and the software
# centres do: lintian finds no error and no warning (its other tags are printed), the AppStream
# metadata validates alone and with the desktop entry beside it, the desktop entry validates, the
# copyright file is machine-readable, each of its file patterns names files of the source tree
# and its licence text is that of LICENSE, and the package's version is the one of project()
# and of the changelog's top entry. The packaged program carries Debian's hardening (a stack
# protector, fortified calls, RELRO with immediate binding, position independence), the icon is
# there at every size of the hicolor theme it is drawn in and as SVG, and the package recommends
# the Wayland platform plugin. Needs no root and no display.
# Usage: check_package.sh BUILD_DIR SOURCE_DIR VERSION CPACK PYTHON
set -euo pipefail

build=$1
source=$2
version=$3
cpack=$4
python=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not build the package"
    exit 1
fi
debs=("$work"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: cpack made no single .deb: ${debs[*]}"
    exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Errors and warnings fail; informational, pedantic and experimental tags are shown, not judged.
echo "lintian:"
if lintian --fail-on error,warning --display-info --pedantic --display-experimental "$deb" \
    >"$work/lintian.log" 2>&1; then
    lintian_status=0
else
    lintian_status=$?
fi
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings (status $lintian_status)"

root=$work/root
dpkg-deb -x "$deb" "$root"

package_version=$(dpkg-deb -f "$deb" Version)
[ "$package_version" = "$version" ] ||
    fail "the package is version $package_version, project(VERSION) is $version"
changelog=$root/usr/share/doc/ropdemo/changelog.gz
if [ -f "$changelog" ]; then
    gzip -dc "$changelog" >"$work/changelog"
    changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
    [ "$changelog_version" = "$version" ] ||
        fail "the changelog's top entry is version $changelog_version, project(VERSION) is $version"
else
    fail "no usr/share/doc/ropdemo/changelog.gz"
fi

metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
if [ ${#metainfos[@]} -ne 1 ] || [ ! -f "${metainfos[0]}" ]; then
    fail "no single AppStream file in usr/share/metainfo"
else
    metainfo=${metainfos[0]}
    app_id=$(basename "$metainfo" .metainfo.xml)
    # --strict fails on every issue above pedantic; pedantic hints fail here as well.
    appstream() {
        if ! appstreamcli "$1" --pedantic --strict --no-net "$2" >"$work/appstream.log" 2>&1 ||
            grep -Eq '^ *[EWIP]: ' "$work/appstream.log"; then
            cat "$work/appstream.log"
            fail "appstreamcli $1 does not accept the AppStream metadata"
        fi
    }
    appstream validate "$metainfo"
    # The whole tree: the file is named after its id and the desktop entry it launches exists.
    appstream validate-tree "$root"
    desktop=$root/usr/share/applications/$app_id.desktop
    if [ ! -f "$desktop" ]; then
        fail "no desktop entry usr/share/applications/$app_id.desktop for the AppStream id $app_id"
    elif ! desktop-file-validate "$desktop"; then
        fail "the desktop entry does not validate"
    fi
    release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
    [ "$release" = "$version" ] ||
        fail "the AppStream metadata's latest release is '$release', project(VERSION) is $version"
fi

# Hardening, as Debian's packaging tools check it: read from the stripped program itself.
program=$root/usr/libexec/ropdemo/ropdemo
if [ ! -f "$program" ]; then
    fail "no program usr/libexec/ropdemo/ropdemo"
else
    readelf -W --file-header --program-headers --dynamic --dyn-syms "$program" >"$work/elf"
    grep -q 'Type: *DYN' "$work/elf" && grep -Eq 'FLAGS_1.*\bPIE\b' "$work/elf" ||
        fail "the program is not a position-independent executable"
    grep -q 'GNU_RELRO' "$work/elf" || fail "the program has no RELRO segment"
    grep -Eq '\(BIND_NOW\)|FLAGS_1.*\bNOW\b' "$work/elf" ||
        fail "the program does not bind immediately (BIND_NOW)"
    grep -q ' __stack_chk_fail' "$work/elf" || fail "the program has no stack protector"
fi
# Fortified calls leave a mark in the program only where the compiler cannot prove a call safe,
# and this program may have no such call; so the flag is checked where the build gives it: every
# source file of the program is compiled with it and with the stack protector.
if ! "$python" - "$build/compile_commands.json" "$source" <<'EOF'; then
import json
import sys

commands_path, source = sys.argv[1:]
with open(commands_path, encoding="utf-8") as stream:
    commands = json.load(stream)
layers = tuple(f"{source}/{layer}/" for layer in ("gdi", "runtime", "explorer", "copy_window",
                                                   "rop_window", "app"))
program = [c for c in commands if c["file"].startswith(layers)]
missing = [c["file"] for c in program
           if "-D_FORTIFY_SOURCE=" not in c["command"] or "-fstack-protector" not in c["command"]]
if not program:
    print("FAIL: hardening: no source file of the program in compile_commands.json")
for name in missing:
    print(f"FAIL: hardening: {name} is compiled without -D_FORTIFY_SOURCE or a stack protector")
sys.exit(1 if missing or not program else 0)
EOF
    fail "the program is not compiled with fortified calls (_FORTIFY_SOURCE)"
fi

recommends=$(dpkg-deb -f "$deb" Recommends)
[[ ",$recommends," == *[\ ,]qt6-wayland[\ ,]* ]] ||
    fail "the package does not recommend qt6-wayland: Recommends: $recommends"

# The icon: a PNG of each size in the hicolor theme, square, and the scalable SVG.
if ! "$python" - "$root/usr/share/icons/hicolor" <<'EOF'; then
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

theme = Path(sys.argv[1])
faults = []
for size in (16, 24, 32, 48, 64, 128, 256):
    path = theme / f"{size}x{size}" / "apps" / "ropdemo.png"
    try:
        header = path.read_bytes()[:24]
    except OSError as error:
        faults.append(f"{path.relative_to(theme)}: {error.strerror}")
        continue
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        faults.append(f"{path.relative_to(theme)} is no PNG")
        continue
    found = struct.unpack(">II", header[16:24])
    if found != (size, size):
        faults.append(f"{path.relative_to(theme)} is {found[0]}x{found[1]}, not {size}x{size}")
svg = theme / "scalable" / "apps" / "ropdemo.svg"
try:
    root = ElementTree.parse(svg).getroot()
    box = [float(v) for v in root.get("viewBox", "").split()]
    if root.tag != "{http://www.w3.org/2000/svg}svg" or len(box) != 4 or box[2] != box[3]:
        faults.append(f"{svg.relative_to(theme)} is no square SVG drawing")
except (OSError, ElementTree.ParseError) as error:
    faults.append(f"{svg.relative_to(theme)}: {error}")
for fault in faults:
    print(f"FAIL: icon: {fault}")
sys.exit(1 if faults else 0)
EOF
    fail "the icon is missing at some size"
fi

copyright=$root/usr/share/doc/ropdemo/copyright
if [ ! -f "$copyright" ]; then
    fail "no usr/share/doc/ropdemo/copyright"
else
    # The files of the source tree: those git knows of, or every file outside the build folders.
    if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$source" ls-files >"$work/files"
    else
        (cd "$source" && find . -path ./build -prune -o -type f -print | sed 's|^\./||') \
            >"$work/files"
    fi
    if ! "$python" - "$copyright" "$source/LICENSE" "$work/files" <<'EOF'; then
import fnmatch
import re
import sys

from debian.copyright import Copyright

copyright_path, licence_path, files_path = sys.argv[1:]
with open(copyright_path, encoding="utf-8") as stream:
    # Strict: a malformed field, paragraph or header raises.
    copyright = Copyright(stream, strict=True)
with open(files_path, encoding="utf-8") as stream:
    files = [line.rstrip("\n") for line in stream if line.strip()]

faults = []
for paragraph in copyright.all_files_paragraphs():
    for pattern in paragraph.files:
        # In this format "*" and "?" match "/" as well, which fnmatch does too.
        if not any(fnmatch.fnmatchcase(name, pattern) for name in files):
            faults.append(f"Files pattern {pattern!r} matches no file of the source tree")


def words(text):
    return re.sub(r"\s+", " ", text).strip()


with open(licence_path, encoding="utf-8") as stream:
    licence = stream.read()
notice = licence[licence.index("Permission is hereby granted"):]
texts = [p.license.text for p in copyright.all_license_paragraphs() if p.license.synopsis == "Expat"]
if len(texts) != 1:
    faults.append(f"{len(texts)} stand-alone Expat licence paragraphs, not one")
elif words(texts[0]) != words(notice):
    faults.append("the Expat licence text differs from the notice in LICENSE")

for fault in faults:
    print(f"FAIL: copyright: {fault}")
sys.exit(1 if faults else 0)
EOF
        fail "the copyright file is not sound"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the package failed"
    exit 1
fi
echo "PASS: lintian finds no error or warning; the program is hardened; the icon is there at every size; the AppStream metadata, the desktop entry and the copyright file are sound; version $version throughout"
