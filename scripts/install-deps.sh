#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test ropdemo.
# Idempotent: packages already present are left alone. Runs apt-get as root or through sudo.
set -euo pipefail

packages=(
    g++ clang cmake make ninja-build pkg-config
    libgtest-dev googletest libbenchmark-dev libpixman-1-dev
    g++-aarch64-linux-gnu qemu-user-static
    qt6-base-dev
    fonts-liberation fonts-dejavu-core
    xvfb xauth xdotool x11-apps x11-xserver-utils imagemagick python3 python3-xlib openbox
    desktop-file-utils dpkg-dev file
    lintian appstream python3-debian
)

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
