#!/usr/bin/env bash
# Installs the build tree into a temporary DESTDIR under /usr and checks what a desktop
# needs: the binary, the launcher, the icons at their sizes, the AppStream file and the
# manual page, each accepted by its validator, and nothing outside the prefix.
# Usage: tst_install.sh BUILD-DIR VERSION
set -euo pipefail
build=$1
version=$2
source=$(cd "$(dirname "$0")/../.." && pwd)
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
root="$dest/usr"
fail() { echo "FAIL: $*"; exit 1; }

expected=(bin/pelorn
          share/applications/pelorn.desktop
          share/metainfo/app.pelorn.Pelorn.metainfo.xml
          share/icons/hicolor/scalable/apps/pelorn.svg
          share/man/man1/pelorn.1)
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
# A desktop hides the launcher rather than offer a program that is gone.
grep -q '^TryExec=pelorn$' "$desktop" || fail "the launcher has no TryExec=pelorn"

metainfo="$root/share/metainfo/app.pelorn.Pelorn.metainfo.xml"
report=$(appstreamcli validate --pedantic --no-net "$metainfo") \
    || fail "appstreamcli rejects the metainfo: $report"
# The one remark left: the id has capitals. It is the id software centres have known Pelorn
# by since its first release and the name of its control interface on the bus, so it stays.
remarks=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v ' cid-contains-uppercase-letter ' || true)
[ -z "$remarks" ] || fail "appstreamcli --pedantic: $remarks"

# The manual page renders without a warning and tells of every method and property of the
# control interface.
manpage="$root/share/man/man1/pelorn.1"
warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$manpage" 2>&1)
[ -z "$warnings" ] || fail "groff warns about pelorn.1: $warnings"
text=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$manpage" 2>/dev/null)
for name in $(sed -nE 's/.*Q_SCRIPTABLE void ([A-Za-z]+)\(.*/\1/p; s/.*Q_PROPERTY\([^ ]+ ([A-Za-z]+) .*/\1/p' \
                  "$source/src/app/ControlService.h"); do
    grep -qw -- "$name" <<<"$text" || fail "pelorn.1 does not tell of $name"
done
for option in --show --quit pelorn:URL; do
    grep -q -- "$option" <<<"$text" || fail "pelorn.1 does not tell of $option"
done

# One version everywhere: the program, its AppStream release and the package.
newest_release=$(sed -nE 's/.*<release version="([^"]+)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest_release" = "$version" ] || fail "newest AppStream release $newest_release, program $version"
package_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[ "$package_version" = "$version" ] || fail "debian/changelog has $package_version, program $version"
echo "PASS: installed tree, validators and manual page"
