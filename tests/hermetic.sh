#!/usr/bin/env bash
# Runs a test with its own empty home and XDG folders and no access to the user's buses.
set -eu
home=$1
shift
rm -rf "$home"
mkdir -p "$home"/{config,data,cache,runtime,pictures}
chmod 700 "$home/runtime"
export HOME="$home"
export XDG_CONFIG_HOME="$home/config"
export XDG_DATA_HOME="$home/data"
export XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
export XDG_PICTURES_DIR="$home/pictures"
export QT_QPA_PLATFORM=offscreen
# Tests read English texts and formats whatever the developer's language; PELORN_TEST_LANG
# runs one in another (the gallery, to look at a translation).
export LANG="${PELORN_TEST_LANG:-C.UTF-8}"
unset LANGUAGE LC_ALL LC_MESSAGES LC_TIME LC_NUMERIC
export DBUS_SESSION_BUS_ADDRESS="disabled:"
export DBUS_SYSTEM_BUS_ADDRESS="disabled:"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(dirname "$0")/lsan.supp}"
exec "$@"
