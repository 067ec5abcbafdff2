#!/usr/bin/env bash
# The idle footprint of a running Pelorn: bench/idle_footprint.sh [BUILD_DIR] [SECONDS]
#
# Runs Pelorn (best a release build) in a network namespace of its own, on an X server and a
# session bus of its own with the test tray host, connects the phone simulator, opens and
# closes the panel once through the tray icon, lets it settle, and then reports its resident
# memory and the CPU time it spends over SECONDS (60) of idling. Needs root (the namespace).
set -euo pipefail
build=${1:-build/release}
idle=${2:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)

if [ "${PELORN_FOOTPRINT_INSIDE:-}" != 1 ]; then
    exec unshare -n env PELORN_FOOTPRINT_INSIDE=1 "$0" "$build" "$idle"
fi
ip link set lo up

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/Pelorn" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Not the first launch: no welcome to wait for.
printf '[General]\ncom.pelorn.hasLaunchedBefore=true\n' > "$XDG_CONFIG_HOME/Pelorn/Pelorn.conf"
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP QT_QPA_PLATFORM

cat > "$work/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --nofork --config-file="$work/bus.conf" & pids+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp > "$work/display" 2>/dev/null & pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

/usr/bin/python3 "$src/tests/app/fake_tray_host.py" > "$work/host" & pids+=($!)
for _ in $(seq 100); do grep -q ready "$work/host" 2>/dev/null && break; sleep 0.1; done

"$build/src/pelorn" > "$work/pelorn.log" 2>&1 & pelorn=$!; pids+=($pelorn)
host() {
    dbus-send --session --print-reply=literal --dest=org.pelorn.TestTrayHost /TestTrayHost \
        "org.pelorn.TestTrayHost.$@"
}
item=""
for _ in $(seq 200); do
    item=$(host Items 2>/dev/null | tr -s ' \n' '\n' | grep -v -E '^(array|\[|\]|)$' | head -1 || true)
    [ -n "$item" ] && break
    sleep 0.1
done
[ -n "$item" ] || { echo "Pelorn's tray icon never registered"; cat "$work/pelorn.log"; host Items; exit 1; }

# The TLS identity is made at the first start; the phone connects once the server listens.
for _ in $(seq 300); do
    [ "$(busctl --user get-property app.pelorn.Pelorn /app/pelorn/Pelorn app.pelorn.Pelorn \
        ServerListening 2>/dev/null)" = "b true" ] && break
    sleep 0.1
done
"$build/tools/pelorn-phone" --stay ping > "$work/phone.log" 2>&1 & pids+=($!)
sleep 3
awk '/^VmRSS/ { printf "resident memory before the panel first opened: %.1f MB\n", $2 / 1024 }' \
    "/proc/$pelorn/status"
host Activate string:"$item" int32:960 int32:10 > /dev/null   # opens the panel
sleep 2
host Activate string:"$item" int32:960 int32:10 > /dev/null   # closes it
sleep 5

head -3 "$work/phone.log"
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pelorn/stat"; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$pelorn/status"; }
cpu0=$(cpu)
sleep "$idle"
cpu1=$(cpu)
echo "connected: $(busctl --user get-property app.pelorn.Pelorn /app/pelorn/Pelorn \
    app.pelorn.Pelorn Connected 2>/dev/null || echo unknown)"
awk -v kb="$(rss)" 'BEGIN { printf "resident memory after idling: %.1f MB\n", kb / 1024 }'
awk -v d="$((cpu1 - cpu0))" -v t="$ticks" -v s="$idle" \
    'BEGIN { printf "CPU time while idle: %.3f s per minute\n", d / t * 60 / s }'
