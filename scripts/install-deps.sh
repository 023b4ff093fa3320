#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for ropdemo:
#   install-deps.sh run    what building the program and running it need (scripts/run.sh)
#   install-deps.sh test   that, and what the tests, benchmarks and the package need
#                          (scripts/test.sh); the default
# Idempotent: packages already present are left alone. Runs apt-get as root or through sudo.
set -euo pipefail

# The compiler, CMake, Qt with its translation tools and the toolkit's own translations, the
# fonts the windows ask for, the Wayland platform plugin, and dpkg-buildflags for Debian's
# hardened build flags.
run_packages=(
    g++ cmake ninja-build dpkg-dev
    qt6-base-dev qt6-wayland qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    fonts-liberation fonts-dejavu-core
)
# The second compiler and the 64-bit ARM cross build, the engine's test and benchmark libraries,
# an X server with a window manager and the tools that drive it and read its screen and
# clipboard, a D-Bus session with the accessibility bus, and the tools that check the Debian
# package.
test_packages=(
    clang make pkg-config
    libgtest-dev googletest libbenchmark-dev libpixman-1-dev
    g++-aarch64-linux-gnu qemu-user-static
    xvfb xauth xdotool x11-apps x11-xserver-utils xclip imagemagick python3 python3-xlib openbox
    dbus dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    desktop-file-utils file
    lintian appstream python3-debian
)

case "${1:-test}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "install-deps: unknown set '$1'; use 'run' or 'test'" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages are present."
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: not root and no sudo; install them and run again." >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq; then
    echo "install-deps: apt-get update failed" >&2
    exit 1
fi
if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "install-deps: apt-get install failed for: ${missing[*]}" >&2
    exit 1
fi
echo "install-deps: done."
