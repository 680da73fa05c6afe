#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR (tree) or packs it with CPack (package) and checks
# what comes out: the file list, the validators of the desktop entry, the metainfo and the MIME
# type, and that the installed programs answer without a display.
# Usage: check.sh tree|package BUILD_DIR APP_ID VERSION
set -euo pipefail
mode=$1 build=$2 id=$3 version=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected() {
    local size
    echo usr/bin/grinwright
    echo usr/bin/grinwright-pack
    echo usr/share/doc/grinwright/copyright
    echo "usr/share/applications/$id.desktop"
    echo usr/share/grinwright/examples/Lang.ini
    for size in 16 22 24 32 48 64 128 256; do
        echo "usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    done
    echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
    echo usr/share/man/man1/grinwright.1.gz
    echo usr/share/man/man1/grinwright-pack.1.gz
    echo "usr/share/metainfo/$id.metainfo.xml"
    echo "usr/share/mime/packages/$id.xml"
}

if [ "$mode" = package ]; then
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >/dev/null
    debs=("$scratch"/cpack/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
    deb=${debs[0]}
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$scratch/files"
    expected | sort | diff -u - "$scratch/files" || fail "the package's files differ"
    depends=$(dpkg-deb -f "$deb" Depends)
    # Found from the binaries' libraries (the picture readers and the fitting's writers among
    # them), plus the translations and the WebP plugin that are only loaded.
    for package in libc6 libqt6core6 libqt6widgets6 libqt6network6 libgif7 libwebp7 \
        libwebpdemux2 libwebpmux3 libimagequant0 qt6-translations-l10n \
        qt6-image-formats-plugins; do
        grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
    dpkg-deb -x "$deb" "$scratch/root"
    # Of lintian's findings only the licence's are the package's own to answer for here.
    command -v lintian >/dev/null || fail "lintian is not installed"
    lintian --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1 || true
    if grep -E '^[EW]: .*copyright' "$scratch/lintian" >&2; then fail "lintian: copyright"; fi
else
    DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
    (cd "$scratch/root" && find . -type f | sed 's|^\./||' | sort) >"$scratch/files"
    expected | sort | diff -u - "$scratch/files" || fail "the installed files differ"
fi

root=$scratch/root/usr
desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$scratch/appstream" \
    || { cat "$scratch/appstream" >&2; fail "appstreamcli validate"; }

# The pieces name each other by the one id and the one MIME type.
entry=$root/share/applications/$id.desktop
# The editor takes one PACK: %f, so that a launcher hands it one file per start (%F would
# pass several in one command line, and the editor opens the first alone).
grep -qx "Exec=grinwright %f" "$entry" || fail "Exec line"
grep -qx "Icon=$id" "$entry" || fail "Icon line"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$root/share/mime/packages/$id.xml")
grep -qx "MimeType=$type;" "$entry" || fail "MimeType line does not name $type"
grep -q "<mediatype>$type</mediatype>" "$root/share/metainfo/$id.metainfo.xml" || fail "mediatype"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$root/share/metainfo/$id.metainfo.xml" || fail "launchable"
grep -q "<release version=\"$version\"" "$root/share/metainfo/$id.metainfo.xml" || fail "release"

# The MIME database built from the package's type alone gives .asl files that type.
cp -r "$root/share/mime" "$scratch/mime"
update-mime-database "$scratch/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -qx "50:$type:\*\.asl" "$scratch/mime/globs2" || fail "no glob for *.asl"
grep -q '<sub-class-of type="text/plain"/>' "$scratch/mime/$type.xml" || fail "not text/plain"

for icon in "$root"/share/icons/hicolor/*x*/apps/"$id".png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    file -b "$icon" | grep -q "PNG image data, ${size/x/ x }," || fail "$icon is not $size"
done

# Help and version need no display.
got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/grinwright" --version)
[ "$got" = "Grinwright $version" ] || fail "grinwright --version said: $got"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/grinwright" --help \
    | grep -q '\[PACK\]' || fail "grinwright --help"
"$root/bin/grinwright-pack" --version | grep -q "$version" || fail "grinwright-pack --version"
for page in grinwright grinwright-pack; do
    zcat "$root/share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^}" \
        || zcat "$root/share/man/man1/$page.1.gz" | grep -q '^\.TH GRINWRIGHT\\-PACK' \
        || fail "man page $page"
done
echo "ok: $mode"
