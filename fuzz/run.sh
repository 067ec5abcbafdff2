#!/usr/bin/env bash
# Runs each fuzz target for SECONDS seconds, one after another, and prints a summary line per
# target: runs, coverage (edges), features, corpus size. Usage: run.sh BUILD SECONDS [TARGET..]
# A crash or broken invariant stops with a failure; the input is kept in BUILD/artifacts/.
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    # The targets are the executables; their build tree holds directories of the same prefix.
    targets=($(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' \
        | sort))
fi

status=0
summary=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$build/logs"
    seeds=()
    [ -d "$here/corpus/$target" ] && seeds=("$here/corpus/$target")
    echo "== $target: ${seconds}s"
    # New inputs go to the build tree's corpus; the seeds in the repository stay small.
    "$build/fuzz/$target" -max_total_time="$seconds" -dict="$here/json.dict" \
        -artifact_prefix="$artifacts/" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096 \
        "$corpus" "${seeds[@]}" >"$log" 2>&1
    result=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    cov=$(echo "$last" | grep -o 'cov: [0-9]*' | grep -o '[0-9]*')
    ft=$(echo "$last" | grep -o 'ft: [0-9]*' | grep -o '[0-9]*')
    corp=$(echo "$last" | grep -o 'corp: [0-9]*' | grep -o '[0-9]*')
    line="$target: ${seconds}s, ${runs:-?} runs, cov ${cov:-?} edges, ft ${ft:-?}, corpus ${corp:-?}"
    if [ $result -ne 0 ]; then
        line="$line — FAILED (exit $result), see $log and $artifacts"
        grep -E 'ERROR|Invariant broken|SUMMARY' "$log" | head -5
        status=1
    fi
    echo "$line"
    summary+=("$line")
done
echo
printf '%s\n' "${summary[@]}"
exit $status
