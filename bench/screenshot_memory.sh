#!/usr/bin/env bash
# Peak resident memory of pelorn while a phone sends one large screenshot and it is saved:
#   bench/screenshot_memory.sh [BUILD_DIR] [IMAGE_MIB] [PELORN]
# Measured twice: the phone sending the message in frames of 512 KiB, and in one frame.
# PELORN is the pelorn to measure (default: the build's own), for comparing two versions.
# Runs pelorn headless with a home of its own, inside a network namespace (so the fixed port
# meets nothing on the machine), sends a PNG of random pixels of about IMAGE_MIB MiB with
# pelorn-phone over TLS, and reports the resident memory before and the peak while the
# screenshot arrives and is saved (the kernel's high-water mark, reset just before sending).
set -euo pipefail
build=$(realpath "${1:-build/bench}")
# Pelorn saves screenshots of up to 16 MiB.
mib=${2:-12}
pelorn=$(realpath "${3:-$build/src/pelorn}")
phone=$build/tools/pelorn-phone
# A sanitized build keeps freed memory aside for a while; measure what is really in use.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=0:detect_leaks=0}

if [ "${PELORN_IN_NETNS:-}" != 1 ]; then
    export PELORN_IN_NETNS=1
    exec unshare --net --map-root-user -- sh -c 'ip link set lo up && exec "$@"' netns \
        bash "$0" "$build" "$mib" "$pelorn"
fi

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{config/Pelorn,data,cache,runtime,pictures}
chmod 700 "$work/runtime"
# The simulated phone is let in without anyone approving it.
printf '[General]\ncom.pelorn.requireApproval=false\n' > "$work/config/Pelorn/Pelorn.ini"
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime XDG_PICTURES_DIR=$work/pictures
export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled:
export DBUS_SYSTEM_BUS_ADDRESS=disabled:
unset DISPLAY WAYLAND_DISPLAY

# A PNG of random RGB pixels, stored without compression, of about the size asked for, and a
# tiny one.
python3 - "$work/shot.png" "$mib" "$work/tiny.png" <<'EOF'
import os, struct, sys, zlib
path, mib, tiny = sys.argv[1], float(sys.argv[2]), sys.argv[3]
side = int((mib * 1024 * 1024 / 3) ** 0.5)
row = side * 3
raw = b"".join(b"\0" + os.urandom(row) for _ in range(side))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b"")
open(path, "wb").write(png)
small = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
small += chunk(b"IDAT", zlib.compress(b"\0\0\0\0")) + chunk(b"IEND", b"")
open(tiny, "wb").write(small)
EOF

field() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }
waitfor() {
    for _ in $(seq 3000); do
        grep -qF "$1" "$work/log" && return 0
        sleep 0.1
    done
    echo "pelorn never printed: $1" >&2
    cat "$work/log" >&2
    exit 1
}

image=$(stat -c %s "$work/shot.png")
base64=$(( (image + 2) / 3 * 4 ))
awk -v image="$image" -v b64="$base64" 'BEGIN {
    printf "image %.1f MiB, base64 %.1f MiB\n", image / 1048576, b64 / 1048576
}'

# One run of pelorn: FRAME_SIZE is the phone's largest frame (0: the message in one frame).
measure() {
    local label=$1 frames=$2
    "$pelorn" > "$work/log" 2>&1 &
    pid=$!
    waitfor "WebSocket server listening on port 9876 (TLS)"
    # A first small screenshot: everything a screenshot needs is loaded before the measurement.
    "$phone" screenshot "$work/tiny.png" > /dev/null 2>&1
    waitfor "Screenshot saved to"
    sleep 1
    local idle peak after
    idle=$(field VmRSS)
    echo 5 > "/proc/$pid/clear_refs"
    # On a busy machine the desktop may take a while to answer.
    "$phone" --timeout 600 --frame-size "$frames" screenshot "$work/shot.png" > /dev/null 2>&1 || true
    waitfor "/Pelorn/shot.png"
    sleep 1
    peak=$(field VmHWM)
    after=$(field VmRSS)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    awk -v label="$label" -v b64="$base64" -v idle="$idle" -v peak="$peak" -v after="$after" 'BEGIN {
        rise = (peak - idle) * 1024
        printf "%s: resident idle %.1f MiB, peak %.1f MiB, after %.1f MiB\n", label, idle / 1024, peak / 1024, after / 1024
        printf "%s: peak above idle %.1f MiB = %.2f x the base64 size\n", label, rise / 1048576, rise / b64
    }'
}

# Qt splits a message into frames of 512 KiB unless told otherwise; a phone may send it whole.
measure "512 KiB frames" 524288
measure "one frame" 0
