#!/usr/bin/env bash
# Runs every test of a ThreadSanitizer build (make tsan), and with it every pelorn and
# pelorn-phone process the tests start. Fails when a test fails or any process of the run
# reported a data race, lock-order problem or other thread error.
set -uo pipefail
build=$(cd "$1" && pwd)
jobs=${2:-2}
here=$(cd "$(dirname "$0")" && pwd)

cc -O2 -shared -fPIC -o "$build/libclone_as_fork.so" "$here/clone_as_fork.c" -ldl || exit 1

reports="$build/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"

# Every process of the run, children included, inherits these and writes its reports to a
# file of its own there (report.PID): a child's report is not lost in a test's output.
# Qt, glib and libdbus are not instrumented: their locks are invisible to the checker, so
# accesses made through them would show up as races of whatever memory they hand over.
export LD_PRELOAD="$build/libclone_as_fork.so${LD_PRELOAD:+:$LD_PRELOAD}"
export TSAN_OPTIONS="exitcode=66 halt_on_error=0 ignore_noninstrumented_modules=1 \
second_deadlock_stack=1 log_path=$reports/report ${TSAN_OPTIONS:-}"

cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 900 ${CTEST_ARGS:-}
status=$?

found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
    echo
    echo "ThreadSanitizer reports ($(echo "$found" | wc -l) processes):"
    for file in $found; do
        echo "=== $file"
        cat "$file"
    done
    status=66
fi
if [ "$status" -eq 0 ]; then
    echo "ThreadSanitizer: every test passed, no process reported a thread error."
fi
exit "$status"
