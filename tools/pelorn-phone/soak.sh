#!/usr/bin/env bash
# The soak: the real pelorn under a long, heavy load from `pelorn-phone load`, in a network
# namespace of its own (only its loopback; nothing reaches the machine's interfaces), with
# its own home folders and a private session bus.
#
# Usage: soak.sh BUILD [pelorn-phone load options]     (make soak)
# Reports pelorn's resident memory at the start, once warm (after one phone has sent each kind
# of message once and pelorn has rested SOAK_WARM_REST seconds, 30), after the load and after
# SOAK_IDLE seconds (60) of rest; the worst ping time over the WebSocket link and the worst
# time of the main thread to answer the control interface, and the connections refused or
# dropped. Fails when pelorn dies, a connection is refused or dropped, a ping takes over
# 100 ms, or the memory grows by 2 MB or more from the warm figure. SOAK_KEEP=DIR keeps
# pelorn's /proc smaps and status at each of the four points, and its log, in DIR.
set -euo pipefail

build=$(cd "$1" && pwd)
shift
idle=${SOAK_IDLE:-60}
warm_rest=${SOAK_WARM_REST:-30}
keep=${SOAK_KEEP:-}
[ -n "$keep" ] && mkdir -p "$keep" && keep=$(cd "$keep" && pwd)

if [ -z "${PELORN_SOAK_NAMESPACE:-}" ]; then
    export PELORN_SOAK_NAMESPACE=1
    if [ "$(id -u)" -eq 0 ]; then
        exec unshare --net -- "$0" "$build" "$@"
    fi
    exec unshare --net --map-root-user -- "$0" "$build" "$@"
fi
ip link set lo up
# Each phone comes from an address of its own, as real phones do: a connection to a local
# address leaves from that same address.
phone_hosts=""
for i in $(seq 1 8); do
    ip addr add "10.77.0.$i/32" dev lo
    phone_hosts="$phone_hosts${phone_hosts:+,}10.77.0.$i"
done

pelorn="$build/src/pelorn"
phone="$build/tools/pelorn-phone"
work=$(mktemp -d /tmp/pelorn-soak.XXXXXX)
pelorn_pid=""
bus_pid=""
watch_pid=""
cleanup() {
    [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
    [ -n "$pelorn_pid" ] && kill "$pelorn_pid" 2>/dev/null || true
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{config,data,cache,runtime,pictures}
chmod 700 "$work/runtime"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
export XDG_PICTURES_DIR="$work/pictures"
export QT_QPA_PLATFORM=offscreen DBUS_SYSTEM_BUS_ADDRESS="disabled:"
unset DISPLAY WAYLAND_DISPLAY
# The load's phones are new to this desktop: no approval asked of anyone.
mkdir -p "$work/config/Pelorn"
printf '[General]\ncom.pelorn.requireApproval=false\n' >"$work/config/Pelorn/Pelorn.ini"
dbus-daemon --session --fork --address="unix:path=$work/bus" --print-pid=3 3>"$work/bus.pid"
bus_pid=$(cat "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

rss() { awk '/^VmRSS/ { print $2 }' "/proc/$pelorn_pid/status"; }
# What the resident memory is made of: the heap and other private memory, and pages of the
# program and its libraries, which the first use of a feature brings in once.
rss_parts() {
    awk '/^RssAnon/ { anon = $2 } /^RssFile/ { file = $2 } /^RssShmem/ { shm = $2 }
         END { printf "anonymous %d kB, files %d kB, shared %d kB", anon, file, shm }' \
        "/proc/$pelorn_pid/status"
}
alive() { kill -0 "$pelorn_pid" 2>/dev/null; }
# The mappings whose resident size changed most between two smaps copies.
smaps_growth() {
    python3 - "$1" "$2" <<'PY'
import re, sys
def read(path):
    sizes, name = {}, None
    for line in open(path):
        if re.match(r'^[0-9a-f]+-[0-9a-f]+ ', line):
            fields = line.split()
            name = fields[5] if len(fields) > 5 else '[anonymous]'
        elif line.startswith(('Anonymous:', 'Rss:')) and name:
            key, kb = line.split()[0], int(line.split()[1])
            entry = sizes.setdefault(name, {'Rss:': 0, 'Anonymous:': 0})
            entry[key] += kb
    return sizes
a, b = read(sys.argv[1]), read(sys.argv[2])
changes = []
for name in set(a) | set(b):
    old = a.get(name, {'Rss:': 0, 'Anonymous:': 0})
    new = b.get(name, {'Rss:': 0, 'Anonymous:': 0})
    changes.append((new['Rss:'] - old['Rss:'], new['Anonymous:'] - old['Anonymous:'], name))
changes.sort(key=lambda c: -abs(c[0]))
for rss, anon, name in changes[:6]:
    if rss:
        print(f"    {rss:+d} kB ({anon:+d} kB anonymous) {name}")
PY
}
# Keeps what pelorn's memory is made of at one point of the run, when asked to.
snapshot() {
    cp "/proc/$pelorn_pid/smaps" "$work/smaps.$1"
    [ -n "$keep" ] && cp "/proc/$pelorn_pid/smaps" "/proc/$pelorn_pid/status" -t "$keep" \
        && mv "$keep/smaps" "$keep/smaps.$1" && mv "$keep/status" "$keep/status.$1"
    return 0
}

"$pelorn" >"$work/pelorn.log" 2>&1 &
pelorn_pid=$!
for _ in $(seq 1 150); do
    "$phone" ping >/dev/null 2>&1 && break
    alive || { echo "soak: pelorn ended at start"; cat "$work/pelorn.log"; exit 1; }
    sleep 0.2
done
"$phone" ping >/dev/null
sleep 2
rss_start=$(rss)
parts_start=$(rss_parts)
snapshot start

# What pelorn needs once, whatever the load (the TLS backend, the first message of each kind
# and the code and data it runs through, a full list of notifications), is paid here: one
# phone connects once and sends every kind of message the load sends. The load is then
# measured against this warm figure, taken after the same idle hand-back as the last one.
"$phone" load --phone-hosts 10.77.0.1 --phones 1 --connections 1 --notifications 200 \
    --screenshots 1 >"$work/warmup.json" 2>"$work/warmup.err" \
    || { echo "soak: the warm-up failed"; cat "$work/warmup.json" "$work/warmup.err"; exit 1; }
sleep "$warm_rest"
alive || { echo "soak: pelorn ended during the warm-up"; cat "$work/pelorn.log"; exit 1; }
rss_warm=$(rss)
parts_warm=$(rss_parts)
snapshot warm

# The main thread's answer time: a property read over the control interface, twice a second,
# measured from outside (process start of dbus-send included).
(
    while true; do
        t0=$(date +%s%N)
        dbus-send --session --print-reply --dest=app.pelorn.Pelorn /app/pelorn/Pelorn \
            org.freedesktop.DBus.Properties.Get string:app.pelorn.Pelorn \
            string:UnreadCount >/dev/null 2>&1 || echo "failed" >>"$work/dbus.failures"
        echo $(( ($(date +%s%N) - t0) / 1000000 )) >>"$work/dbus.ms"
        sleep 0.5
    done
) &
watch_pid=$!

echo "soak: pelorn $pelorn_pid running, resident memory ${rss_start} kB; load starts"
set +e
"$phone" load --phone-hosts "$phone_hosts" "$@" >"$work/load.json" 2>"$work/load.err"
load_status=$?
set -e
kill "$watch_pid" 2>/dev/null || true
wait "$watch_pid" 2>/dev/null || true
watch_pid=""

crashed=0
alive || crashed=1
rss_after=0
rss_idle=0
parts_after=""
parts_idle=""

if [ $crashed -eq 0 ]; then
    rss_after=$(rss)
    parts_after=$(rss_parts)
    snapshot after
    echo "soak: load done, resident memory ${rss_after} kB; resting ${idle} s"
    sleep "$idle"
    alive || crashed=1
    [ $crashed -eq 0 ] && rss_idle=$(rss) && parts_idle=$(rss_parts) && snapshot idle
fi

report=$(cat "$work/load.json")
field() { python3 -c "import json,sys; print(json.loads(sys.argv[1])['$1'])" "$report"; }
touch "$work/dbus.ms" "$work/dbus.failures"
dbus_worst=$(sort -n "$work/dbus.ms" | tail -1)
dbus_count=$(wc -l <"$work/dbus.ms")
dbus_failed=$(wc -l <"$work/dbus.failures")

exit_code=none
if [ $crashed -eq 0 ]; then
    kill -TERM "$pelorn_pid"
    set +e
    wait "$pelorn_pid"
    exit_code=$?
    set -e
    pelorn_pid=""
fi

cold_growth=$(( rss_idle - rss_start ))
growth=$(( rss_idle - rss_warm ))
echo
echo "== soak report"
echo "warm-up: $(cat "$work/warmup.json")"
echo "load: $report"
[ -s "$work/load.err" ] && { echo "pelorn-phone said:"; tail -5 "$work/load.err"; }
echo "resident memory: start ${rss_start} kB, warm ${rss_warm} kB, after load ${rss_after} kB," \
     "after ${idle} s idle ${rss_idle} kB"
echo "  growth over the load (idle - warm): $growth kB; since the start (idle - start):" \
     "$cold_growth kB"
echo "  start: $parts_start"
echo "  warm: $parts_warm"
echo "  after load: $parts_after"
echo "  after idle: $parts_idle"
if [ $crashed -eq 0 ]; then
    echo "  changed most from start to warm:"
    smaps_growth "$work/smaps.start" "$work/smaps.warm"
    echo "  changed most from warm to after idle:"
    smaps_growth "$work/smaps.warm" "$work/smaps.idle"
fi
[ -n "$keep" ] && cp "$work/pelorn.log" "$keep/pelorn.log"
echo "worst ping: $(field worstPingMs) ms over $(field pings) pings," \
     "$(field pingsOver100ms) over 100 ms"
echo "main thread (control interface read): worst ${dbus_worst} ms over ${dbus_count} reads," \
     "${dbus_failed} failed"
echo "connections: $(field connectionsOpened) opened, $(field connectionsRefused) refused," \
     "$(field connectionsDropped) dropped"
echo "pelorn: $([ $crashed -eq 0 ] && echo "alive throughout, exit status $exit_code on SIGTERM" \
    || echo CRASHED)"
echo "pelorn log: $(wc -l <"$work/pelorn.log") lines, the most frequent:"
sort "$work/pelorn.log" | uniq -c | sort -rn | head -5 || true

failed=0
[ $crashed -ne 0 ] && { echo "FAIL: pelorn died"; tail -20 "$work/pelorn.log"; failed=1; }
[ $load_status -ne 0 ] && { echo "FAIL: the load did not complete (status $load_status)"; failed=1; }
[ "$(field connectionsRefused)" != 0 ] && { echo "FAIL: connections refused"; failed=1; }
[ "$(field connectionsDropped)" != 0 ] && { echo "FAIL: connections dropped"; failed=1; }
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) <= 100 else 1)" "$(field worstPingMs)" \
    || { echo "FAIL: a ping took over 100 ms"; failed=1; }
[ $crashed -eq 0 ] && [ "$growth" -ge 2048 ] \
    && { echo "FAIL: memory grew by 2 MB or more over the load"; failed=1; }
[ $failed -eq 0 ] && echo "soak: PASS"
exit $failed
