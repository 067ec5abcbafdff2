#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR under /usr and checks what a desktop
# needs: the binary, the launcher, the icons at their sizes and the AppStream file, each
# accepted by its validator, and nothing outside the prefix.
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"
fail() { echo "FAIL: $*"; exit 1; }

expected=(bin/pelorn
          share/applications/pelorn.desktop
          share/metainfo/app.pelorn.Pelorn.metainfo.xml
          share/icons/hicolor/scalable/apps/pelorn.svg)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/pelorn.png")
done
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "not installed: $file"
done
[ -x "$root/bin/pelorn" ] || fail "bin/pelorn is not executable"
[ ! -e "$root/bin/pelorn-phone" ] || fail "the phone simulator is installed"

outside=$(cd "$dest" && find . -mindepth 1 -not -path ./usr -not -path './usr/*')
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

# Every PNG is as large as the folder it is in says.
for size in 16 22 24 32 48 64 128 256; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/pelorn.png"
    actual=$(/usr/bin/python3 -c '
import struct, sys
with open(sys.argv[1], "rb") as f:
    head = f.read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", head[16:24]))' "$png")
    [ "$actual" = "${size}x${size}" ] || fail "$png is $actual"
done

desktop="$root/share/applications/pelorn.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects pelorn.desktop"
grep -q '^MimeType=.*x-scheme-handler/pelorn;' "$desktop" || fail "no pelorn: handler"
grep -q '^Icon=pelorn$' "$desktop" || fail "the launcher names another icon"
appstreamcli validate --no-net "$root/share/metainfo/app.pelorn.Pelorn.metainfo.xml" \
    || fail "appstreamcli rejects the metainfo"
echo "PASS: installed tree and validators"
