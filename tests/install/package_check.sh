#!/usr/bin/env bash
# What a distribution checks of the package `make package` built, and the hardening of the
# release build (`make package-check`):
# - lintian, pedantic, with no error or warning (its whole report is printed);
# - the packaged program and the release build's program are hardened (hardening-check and
#   tests/install/check_hardening.sh);
# - the package holds what it should (program, launcher, icons, AppStream file, manual page,
#   copyright, changelog) and nothing outside /usr, and its debug symbols are in
#   pelorn-dbgsym;
# - its relations: the run-time parts Qt loads, nothing that switches services on.
# Usage: package_check.sh RELEASE-BUILD-DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
deb="$build/pelorn_${version}_${arch}.deb"
dbgsym="$build/pelorn-dbgsym_${version}_${arch}.deb"
changes="$build/pelorn_${version}_${arch}.changes"
for file in "$deb" "$dbgsym" "$changes"; do
    [ -f "$file" ] || fail "no $file: run make package first"
done
stale=$(cd "$source" && find src data CMakeLists.txt \
             debian/control debian/rules debian/copyright debian/changelog \
             -newer "$deb" -type f -print -quit)
[ -z "$stale" ] || fail "$deb is older than $stale: run make package again"

echo "== lintian"
# Run as root it says so on standard error; that is no finding.
lintian --info --display-info --display-experimental --pedantic --fail-on error,warning "$changes" \
    || fail "lintian reports errors or warnings"
echo "(end of lintian's report)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb --extract "$deb" "$work/root"
dpkg-deb --extract "$dbgsym" "$work/dbgsym"
root="$work/root"

echo "== hardening"
# Control flow integrity needs every object linked to carry the mark, and Debian 12's C
# library start files (Scrt1.o, crti.o) do not: the program is compiled with -fcf-protection,
# but no program on Debian 12 can pass that line, so it is not asked for.
hardening-check --nocfprotection "$root/usr/bin/pelorn" \
    || fail "hardening-check: the packaged program"
"$here/check_hardening.sh" "$root/usr/bin/pelorn" >/dev/null || fail "the packaged program"
"$here/check_hardening.sh" "$build/src/pelorn" || fail "the release build's program"

echo "== contents"
expected=(usr/bin/pelorn
          usr/share/applications/pelorn.desktop
          usr/share/metainfo/app.pelorn.Pelorn.metainfo.xml
          usr/share/icons/hicolor/scalable/apps/pelorn.svg
          usr/share/man/man1/pelorn.1.gz
          usr/share/doc/pelorn/copyright
          usr/share/doc/pelorn/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/pelorn.png")
done
for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || fail "not in the package: $file"
done
outside=$(cd "$root" && find . -mindepth 1 -not -path ./usr -not -path './usr/*')
[ -z "$outside" ] || fail "packaged outside /usr: $outside"
[ -z "$(cd "$root" && find . -name 'pelorn-phone*')" ] || fail "the phone simulator is packaged"
file "$root/usr/bin/pelorn" | grep -q ', stripped' || fail "the packaged program is not stripped"
build_id=$(readelf --notes "$root/usr/bin/pelorn" | sed -nE 's/^[[:space:]]*Build ID: ([0-9a-f]+)$/\1/p')
[ -n "$build_id" ] || fail "the packaged program has no build id"
[ -f "$work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ] \
    || fail "pelorn-dbgsym has no debug symbols for build id $build_id"

desktop-file-validate "$root/usr/share/applications/pelorn.desktop" \
    || fail "desktop-file-validate rejects the launcher"
report=$(appstreamcli validate --pedantic --no-net \
             "$root/usr/share/metainfo/app.pelorn.Pelorn.metainfo.xml") \
    || fail "appstreamcli rejects the metainfo: $report"
# The id keeps its capitals (see tst_install.sh).
remarks=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v ' cid-contains-uppercase-letter ' || true)
[ -z "$remarks" ] || fail "appstreamcli --pedantic: $remarks"
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
               man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/pelorn.1.gz" 2>&1 \
               >/dev/null)
[ -z "$warnings" ] || fail "man warns about pelorn.1: $warnings"

echo "== relations"
field() { dpkg-deb --field "$deb" "$1" | tr -d '\n' | tr ',' '\n' | sed -E 's/^ +//; s/ .*//'; }
depends=$(field Depends)
recommends=$(field Recommends)
suggests=$(field Suggests)
# The xcb and offscreen platform plugins are in libqt6gui6 (from the libraries the program
# links); openssl makes the TLS identity, the font draws the views' symbols.
for package in libqt6gui6 openssl fonts-material-design-icons-iconfont; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package"
done
# Every QML module the views load comes from a package that Depends names: what the views
# import, what the controls of the style they use (Fusion) import, and what those modules
# import in turn.
qml=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/qml
modules=$(sed -nE 's/^import (Qt[A-Za-z.]+).*/\1/p' \
              "$source"/src/views/*.qml "$qml"/QtQuick/Controls/Fusion/*.qml | sort -u)
seen=""
while [ -n "$modules" ]; do
    next=""
    for module in $modules; do
        case " $seen " in *" $module "*) continue ;; esac
        seen="$seen $module"
        qmldir="$qml/${module//.//}/qmldir"
        [ -f "$qmldir" ] || fail "QML module $module is not installed here ($qmldir)"
        owner=$(dpkg-query --search "$qmldir" | cut -d: -f1)
        grep -qx "$owner" <<<"$depends" || fail "Depends lacks $owner (QML module $module)"
        next="$next $(sed -nE 's/^(depends|import|default import) ([A-Za-z.]+).*/\2/p' "$qmldir")"
    done
    modules=$next
done
echo "QML modules, each from a package in Depends:$seen"

pulled_in="$depends"$'\n'"$recommends"
grep -qx qt6-qpa-plugins <<<"$pulled_in" && fail "qt6-qpa-plugins holds no plugin Pelorn uses"
grep -qx qt6-wayland <<<"$recommends" || fail "Recommends lacks qt6-wayland"
grep -qx bluez <<<"$pulled_in" && fail "bluez must not be pulled in: it switches Bluetooth on"
grep -qx bluez <<<"$suggests" || fail "Suggests lacks bluez"

echo "== size"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes, installed $(dpkg-deb --field "$deb" Installed-Size) KiB"
echo "$(basename "$dbgsym"): $(stat -c %s "$dbgsym") bytes"
echo "PASS: package $version"
