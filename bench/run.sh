#!/usr/bin/env bash
# Runs every benchmark of a build tree: bench/run.sh BUILD_DIR
set -euo pipefail
build=${1:-build/bench}
for benchmark in "$build"/bench/bench_*; do
    [ -f "$benchmark" ] && [ -x "$benchmark" ] || continue
    echo "== $(basename "$benchmark")"
    "$benchmark" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
done
