#!/usr/bin/env bash
# Runs every benchmark binary of a build tree: bench/run.sh BUILD_DIR [benchmark options]
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR [benchmark options]}
shift
found=0
for binary in "$build"/bench/bench_*; do
    [ -f "$binary" ] && [ -x "$binary" ] || continue
    found=1
    echo "== $(basename "$binary")"
    QT_QPA_PLATFORM=offscreen "$binary" "$@"
done
if [ "$found" -eq 0 ]; then
    echo "no benchmark binaries under $build/bench" >&2
    exit 1
fi
