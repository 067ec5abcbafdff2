#!/usr/bin/env bash
# Pelorn's footprint beside KDE Connect's, in the same run: bench/side_by_side.sh [BUILD_DIR]
#
# Each program runs in a network namespace of its own, on an X server and a session bus of its
# own with the test tray host, in three states:
#   a  tray icon only, idle;
#   b  its window opened once and closed, then SIDE_STATE_B seconds (60) later;
#   c  its window open.
# In each state it reports, summed over all of the program's processes: distinct pages (every
# physical page the processes map, counted once; see page_census.py), anonymous memory,
# resident memory (RSS), CPU time and context switches (all threads) per minute, measured
# over SIDE_IDLE seconds (60). The programs take turns, SIDE_RUNS times (3), and the summary
# gives Pelorn's figures over KDE Connect's.
#
# Pelorn: the release build's program with the phone simulator connected (twenty
# notifications); its panel opens and closes through the tray icon. KDE Connect (when
# installed: apt-get install kdeconnect): kdeconnectd (started by the bus, from a service
# directory holding its service file alone) and kdeconnect-indicator in the tray; its window
# is kdeconnect-app, started for state c and for the open and close of state b. No phone is
# paired with it. SIDE_KDE_ENV adds environment for it (e.g. QT_QUICK_BACKEND=software).
# SIDE_ONLY=pelorn leaves KDE Connect out. SIDE_THREADS=1 tells which threads woke in each state
# (on standard error). SIDE_SMAPS=DIR keeps each process's /proc/PID/smaps of each state there (the last run's).
# Needs root (the namespaces and the page frame numbers).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
runs=${SIDE_RUNS:-3}
idle=${SIDE_IDLE:-60}
stateB=${SIDE_STATE_B:-60}
trayWait=${SIDE_TRAY_WAIT:-30}

# One program in one namespace: prints "STATE distinct_kB anon_kB rss_kB cpu_s/min switches/min".
if [ "${1:-}" = --one ]; then
    program=$2
    build=$3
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
    mkdir -p "$XDG_CONFIG_HOME/Pelorn" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" \
        "$work/services"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP QT_QPA_PLATFORM SESSION_MANAGER
    printf '[General]\ncom.pelorn.hasLaunchedBefore=true\ncom.pelorn.requireApproval=false\n' \
        > "$XDG_CONFIG_HOME/Pelorn/Pelorn.ini"
    # Only KDE Connect's own service: nothing else of a desktop is started on demand.
    if [ "$program" = kdeconnect ]; then
        cp /usr/share/dbus-1/services/org.kde.kdeconnect.service "$work/services/"
    fi
    cat > "$work/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow user="*"/><allow own="*"/><allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
    Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp > "$work/display" 2>/dev/null &
    pids+=("$!")
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$work/display")"
    # Started with the display known: what the bus starts on demand finds it.
    dbus-daemon --nofork --config-file="$work/bus.conf" 2> "$work/bus.log" & pids+=("$!")
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
    for _ in $(seq 100); do [ -S "$work/bus" ] && break; sleep 0.1; done
    /usr/bin/python3 "$src/tests/app/fake_tray_host.py" > "$work/host" 2> "$work/host.log" &
    pids+=("$!")
    for _ in $(seq 100); do grep -q ready "$work/host" 2>/dev/null && break; sleep 0.1; done

    host() {
        dbus-send --session --print-reply=literal --dest=org.pelorn.TestTrayHost /TestTrayHost \
            "org.pelorn.TestTrayHost.$@"
    }
    firstItem() {
        local item=""
        for _ in $(seq 300); do
            item=$(host Items 2>/dev/null | tr -s ' \n' '\n' | grep -v -E '^(array|\[|\]|)$' \
                | head -1 || true)
            [ -n "$item" ] && break
            sleep 0.1
        done
        echo "$item"
    }
    busOwner() {
        dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" \
            2>/dev/null | awk '{ print $2 }'
    }

    if [ "$program" = pelorn ]; then
        "$build/src/pelorn" > "$work/pelorn.log" 2>&1 & pelorn=$!; pids+=("$pelorn")
        item=$(firstItem)
        if [ -z "$item" ]; then
            echo "Pelorn's tray icon never registered (display $DISPLAY); its log ends:" >&2
            tail -n 20 "$work/pelorn.log" >&2
            exit 1
        fi
        for _ in $(seq 300); do
            [ "$(busctl --user get-property app.pelorn.Pelorn /app/pelorn/Pelorn \
                app.pelorn.Pelorn ServerListening 2>/dev/null)" = "b true" ] && break
            sleep 0.1
        done
        mkfifo "$work/phone.in"
        "$build/tools/pelorn-phone" --stay < "$work/phone.in" > "$work/phone.log" 2>&1 &
        pids+=("$!")
        exec 3> "$work/phone.in"
        for i in $(seq 20); do
            printf '{"type":"notification_posted","id":"n%d","appName":"App %d","appPackage":"org.example.app%d","title":"Someone","text":"A message long enough to wrap onto a second line of the panel","timestamp":%d000,"actions":[]}\n' \
                "$i" $((i % 4)) $((i % 4)) "$(date +%s)" >&3
        done
        printf '{"type":"battery_status","batteryLevel":64,"isCharging":false}\n' >&3
        for _ in $(seq 100); do
            [ "$(busctl --user get-property app.pelorn.Pelorn /app/pelorn/Pelorn \
                app.pelorn.Pelorn Connected 2>/dev/null)" = "b true" ] && break
            sleep 0.1
        done
        # Its windows are a process of their own while they show (unless PELORN_VIEWS_PROCESS=0).
        processes() { echo "$pelorn"; pgrep -P "$pelorn" || true; }
        openWindow() { host Activate string:"$item" int32:960 int32:10 > /dev/null; }
        closeWindow() { host Activate string:"$item" int32:960 int32:10 > /dev/null; }
    else
        read -ra kdeEnv <<< "${SIDE_KDE_ENV:-}"
        env "${kdeEnv[@]}" kdeconnect-indicator > "$work/indicator.log" 2>&1 & indicator=$!
        pids+=("$indicator")
        item=$(firstItem)
        [ -n "$item" ] || { echo "KDE Connect's tray icon never registered" >&2; exit 1; }
        daemon=""
        for _ in $(seq 300); do
            daemon=$(busOwner org.kde.kdeconnect)
            [ -n "$daemon" ] && break
            sleep 0.1
        done
        [ -n "$daemon" ] || { echo "kdeconnectd never came up" >&2; exit 1; }
        app=""
        processes() {
            echo "$indicator $daemon"
            [ -z "$app" ] || echo "$app"
        }
        openWindow() {
            env "${kdeEnv[@]}" kdeconnect-app > "$work/app.log" 2>&1 & app=$!
            pids+=("$app")
        }
        closeWindow() {
            kill "$app" 2>/dev/null || true
            wait "$app" 2>/dev/null || true
            app=""
        }
    fi

    # Per thread of the program's processes ("TID FIGURE" lines): the time it ran in
    # nanoseconds (schedstat; CPU ticks are too coarse for an idle minute) and its context
    # switches, voluntary or not. A delta counts the threads alive at both looks, and all of
    # new ones.
    cpuTimes() {
        local stat
        for stat in $(for pid in $(processes); do echo /proc/"$pid"/task/*/schedstat; done); do
            awk -v tid="$(basename "$(dirname "$stat")")" '{ print tid, $1 }' "$stat" \
                2>/dev/null || true
        done
    }
    switches() {
        local status
        for status in $(for pid in $(processes); do echo /proc/"$pid"/task/*/status; done); do
            awk -v tid="$(basename "$(dirname "$status")")" \
                '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print tid, n + 0 }' \
                "$status" 2>/dev/null || true
        done
    }
    delta() {
        awk 'NR == FNR { before[$1] = $2; next }
             { total += $2 - ($1 in before ? before[$1] : 0) } END { printf "%.0f\n", total }' \
            <(echo "$1") <(echo "$2")
    }
    measure() {
        local state=$1 t0 s0 t1 s1
        t0=$(cpuTimes)
        s0=$(switches)
        sleep "$idle"
        t1=$(cpuTimes)
        s1=$(switches)
        if [ -n "${SIDE_THREADS:-}" ]; then
            # Which threads woke: "STATE TID NAME switches" on standard error.
            awk -v state="$state" 'NR == FNR { before[$1] = $2; next }
                 { d = $2 - ($1 in before ? before[$1] : 0); if (d > 0) {
                       name = ""; f = "/proc/" $1 "/comm"; getline name < f; close(f)
                       printf "%s %s %s %d\n", state, $1, name, d } }' \
                <(echo "$s0") <(echo "$s1") >&2
        fi
        local memory pid
        # shellcheck disable=SC2046
        memory=$(/usr/bin/python3 "$src/bench/page_census.py" $(processes))
        if [ -n "${SIDE_SMAPS:-}" ]; then
            for pid in $(processes); do
                cp "/proc/$pid/smaps" "$SIDE_SMAPS/$program-$state-$(cat "/proc/$pid/comm")-$pid.smaps"
            done
        fi
        awk -v state="$state" -v m="$memory" -v ns="$(delta "$t0" "$t1")" \
            -v cs="$(delta "$s0" "$s1")" -v s="$idle" 'BEGIN { split(m, f, " ");
                printf "%s %d %d %d %.4f %.1f\n", state, f[1], f[2], f[3],
                       ns / 1e9 * 60 / s, cs * 60 / s }'
    }

    sleep "$trayWait"
    measure a
    openWindow
    sleep 5
    closeWindow
    sleep "$stateB"
    measure b
    openWindow
    sleep 5
    measure c
    closeWindow
    exit 0
fi

build=$(cd "${1:-build/bench}" && pwd)
[ -x "$build/src/pelorn" ] || { echo "No program at $build/src/pelorn (make bench)" >&2; exit 1; }
programs=(pelorn)
if [ "${SIDE_ONLY:-}" = pelorn ]; then
    :
elif command -v kdeconnect-indicator > /dev/null && command -v kdeconnect-app > /dev/null \
    && [ -f /usr/share/dbus-1/services/org.kde.kdeconnect.service ]; then
    programs+=(kdeconnect)
else
    echo "KDE Connect is not installed (apt-get install kdeconnect): Pelorn alone"
fi
echo "states: a tray only, idle; b window opened once, closed, ${stateB} s later;" \
    "c window open; figures over ${idle} s"
# SIDE_RESULTS=FILE keeps the raw figures ("RUN PROGRAM STATE distinct_kB anon_kB rss_kB
# cpu_s/min switches/min" lines).
results=${SIDE_RESULTS:-$(mktemp)}
: > "$results"
[ -n "${SIDE_RESULTS:-}" ] || trap 'rm -f "$results"' EXIT
for run in $(seq "$runs"); do
    for program in "${programs[@]}"; do
        unshare -n "$0" --one "$program" "$build" | sed "s/^/$run $program /" >> "$results" \
            || echo "run $run: $program failed" >&2
    done
done

# Every run, then each state's medians and the ratios.
awk -v programs="${programs[*]}" '
    { run = $1; p = $2; s = $3
      key = p SUBSEP s
      n[key]++
      d[key, n[key]] = $4 / 1024; a[key, n[key]] = $5 / 1024; r[key, n[key]] = $6 / 1024
      c[key, n[key]] = $7; w[key, n[key]] = $8
      printf "run %s %-10s %s: distinct %6.1f MB  anonymous %5.1f MB  RSS %6.1f MB  CPU %.4f s/min  switches %6.1f/min\n",
             run, p, s, $4 / 1024, $5 / 1024, $6 / 1024, $7, $8 }
    function median(arr, key, count,   i, j, t, v) {
        for (i = 1; i <= count; i++) v[i] = arr[key, i]
        for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++)
            if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
        return count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
    }
    END {
        split(programs, names, " ")
        print ""
        printf "%-5s %-10s %10s %10s %10s %10s %10s\n", "state", "program", "distinct", "anonymous", "RSS", "CPU s/min", "switches"
        for (si = 1; si <= 3; si++) {
            s = substr("abc", si, 1)
            for (pi = 1; pi in names; pi++) {
                key = names[pi] SUBSEP s
                if (!(key in n)) continue
                m[pi, "d"] = median(d, key, n[key]); m[pi, "a"] = median(a, key, n[key])
                m[pi, "r"] = median(r, key, n[key]); m[pi, "c"] = median(c, key, n[key])
                m[pi, "w"] = median(w, key, n[key])
                printf "%-5s %-10s %7.1f MB %7.1f MB %7.1f MB %10.4f %10.1f\n", s, names[pi],
                       m[pi, "d"], m[pi, "a"], m[pi, "r"], m[pi, "c"], m[pi, "w"]
            }
            if (2 in names && ((names[2] SUBSEP s) in n))
                printf "%-5s %-10s %10.2f %10.2f %10.2f %10s %10s\n", s, "ratio P/K",
                       m[1, "d"] / m[2, "d"], m[1, "a"] / m[2, "a"], m[1, "r"] / m[2, "r"],
                       (m[2, "c"] > 0 ? sprintf("%.2f", m[1, "c"] / m[2, "c"]) : "-"),
                       (m[2, "w"] > 0 ? sprintf("%.2f", m[1, "w"] / m[2, "w"]) : "-")
        }
        print "(medians of the runs)"
    }' "$results"
