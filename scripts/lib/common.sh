# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the project's scripts: installs the Debian packages a step needs, only when missing.
# shellcheck shell=bash

repo_root() { cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd; }

# Packages every build needs: compiler, CMake with Ninja, Qt 6, libarchive for theme packages,
# libpng for the contact sheet's quiet reading and fast writing and for PNG pictures, giflib,
# libwebp and libimagequant for the other pictures and their palettes, Qt's WebP plugin for the
# editor's animations, and a real font for offscreen tests; Qt's Russian texts; the desktop's
# validators and the Debian tools the install tests run (lintian for the package's licence).
GRINWRIGHT_BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libarchive-dev libpng-dev
    libgif-dev libwebp-dev libimagequant-dev qt6-image-formats-plugins pkg-config
    fonts-dejavu-core qt6-translations-l10n desktop-file-utils appstream shared-mime-info dpkg-dev
    file lintian)

ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "missing packages: ${missing[*]} (run as root or install sudo)" >&2
            return 1
        fi
    fi
    echo "installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# Configures a preset once and builds it; later calls rebuild only what changed.
build_preset() {
    local preset=$1
    local root
    root=$(repo_root)
    if [ ! -f "$root/build/$preset/CMakeCache.txt" ]; then
        echo "configuring build/$preset" >&2
        cmake --preset "$preset" -S "$root" >/dev/null || return 1
    fi
    cmake --build --preset "$preset" -j "$(nproc)"
}
