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
    status=$?
    if [ "$status" -ne 0 ] && [ -f "$work/pelorn.log" ]; then
        echo "Pelorn's last log lines:"
        tail -20 "$work/pelorn.log"
    fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
export XDG_CACHE_HOME=$work/home/cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/Pelorn" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# Not the first launch: no welcome to wait for. The simulator is a phone new to this desktop:
# let it in without asking anyone.
printf '[General]\ncom.pelorn.hasLaunchedBefore=true\ncom.pelorn.requireApproval=false\n' \
    > "$XDG_CONFIG_HOME/Pelorn/Pelorn.ini"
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

# FOOTPRINT_WRAPPER runs Pelorn under a tool (e.g. "heaptrack -o /tmp/idle"); the figures are
# still read from Pelorn's own process.
${FOOTPRINT_WRAPPER:-} "$build/src/pelorn" > "$work/pelorn.log" 2>&1 & pelorn=$!; pids+=($pelorn)
if [ -n "${FOOTPRINT_WRAPPER:-}" ]; then
    for _ in $(seq 100); do
        child=$(pgrep -n -f "^$build/src/pelorn" || true)
        [ -n "$child" ] && pelorn=$child && break
        sleep 0.1
    done
fi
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
# The phone stays connected, reading its messages from a pipe this script holds open: twenty
# notifications of four apps and the battery, so the panel has something to show.
mkfifo "$work/phone.in"
"$build/tools/pelorn-phone" --stay < "$work/phone.in" > "$work/phone.log" 2>&1 & pids+=($!)
exec 3> "$work/phone.in"
for i in $(seq 20); do
    printf '{"type":"notification_posted","id":"n%d","appName":"App %d","appPackage":"org.example.app%d","title":"Someone","text":"A message long enough to wrap onto a second line of the panel","timestamp":%d000,"actions":[]}\n' \
        "$i" $((i % 4)) $((i % 4)) "$(date +%s)" >&3
done
printf '{"type":"battery_status","batteryLevel":64,"isCharging":false}\n' >&3
for _ in $(seq 100); do
    [ "$(busctl --user get-property app.pelorn.Pelorn /app/pelorn/Pelorn app.pelorn.Pelorn \
        Connected 2>/dev/null)" = "b true" ] && break
    sleep 0.1
done

# Resident memory, split into anonymous memory (heap, stacks, graphics buffers) and pages of
# mapped files (libraries, fonts, caches); then the proportional share (a page shared with
# other processes, such as a Qt library's, counts in part) and what no other process shares.
# FOOTPRINT_DETAIL=1 adds the largest mappings.
memory() {
    awk -v what="$1" '/^Rss:/ { rss = $2 } /^Anonymous:/ { anon = $2 } /^Pss:/ { pss = $2 }
        /^Private_Clean:/ { pc = $2 } /^Private_Dirty:/ { pd = $2 }
        END { printf "%s: %.1f MB resident (%.1f MB anonymous, %.1f MB file pages)\n",
              what, rss / 1024, anon / 1024, (rss - anon) / 1024
              printf "  proportional share %.1f MB; private to Pelorn %.1f MB (%.1f MB dirty)\n",
              pss / 1024, (pc + pd) / 1024, pd / 1024 }' \
        "/proc/$pelorn/smaps_rollup"
    [ "${FOOTPRINT_DETAIL:-}" = 1 ] || return 0
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]" }
         /^Rss:/ { rss[name] += $2 }
         END { for (n in rss) if (rss[n] >= 256) printf "  %8.1f MB  %s\n", rss[n] / 1024, n }' \
        "/proc/$pelorn/smaps" | sort -rn | head -25
}
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$pelorn/stat"; }
# Wake-ups: the context switches of each of Pelorn's threads ("TID COUNT" lines), voluntary
# or not; switchesSince counts those of threads alive at both looks, and all of new ones.
switches() {
    for status in /proc/"$pelorn"/task/*/status; do
        awk -v tid="$(basename "$(dirname "$status")")" \
            '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print tid, n + 0 }' \
            "$status" 2>/dev/null
    done
}
switchesSince() {
    awk 'NR == FNR { before[$1] = $2; next } { total += $2 - ($1 in before ? before[$1] : 0) }
         END { print total + 0 }' <(echo "$1") <(echo "$2")
}
sleep "${FOOTPRINT_TRAY_WAIT:-40}"
memory "tray icon only, phone connected, ${FOOTPRINT_TRAY_WAIT:-40} s later"
host Activate string:"$item" int32:960 int32:10 > /dev/null   # opens the panel
sleep 2
host Activate string:"$item" int32:960 int32:10 > /dev/null   # closes it
# The views unload 15 s after the last window closed (their process, by default, ends);
# idling is measured after that.
sleep "${FOOTPRINT_SETTLE:-20}"
if views=$(pgrep -P "$pelorn"); then
    echo "the views process $views still runs: its memory is not counted here" >&2
fi

head -3 "$work/phone.log"
cpu0=$(cpu)
switches0=$(switches)
sleep "$idle"
cpu1=$(cpu)
switches1=$(switches)
echo "connected: $(busctl --user get-property app.pelorn.Pelorn /app/pelorn/Pelorn \
    app.pelorn.Pelorn Connected 2>/dev/null || echo unknown)"
memory "after the panel opened once and $idle s of idling"
awk -v d="$((cpu1 - cpu0))" -v t="$ticks" -v s="$idle" \
    'BEGIN { printf "CPU time while idle: %.3f s per minute\n", d / t * 60 / s }'
awk -v d="$(switchesSince "$switches0" "$switches1")" -v s="$idle" \
    'BEGIN { printf "Context switches while idle: %.1f per minute\n", d * 60 / s }'
# A look inside the idle process (a debugger, a heap profiler): FOOTPRINT_INSPECT=COMMAND runs
# COMMAND with PELORN_PID (and PELORN_ITEM, the tray item) set before everything ends.
if [ -n "${FOOTPRINT_INSPECT:-}" ]; then
    PELORN_PID=$pelorn PELORN_ITEM=$item bash -c "$FOOTPRINT_INSPECT" || true
fi
