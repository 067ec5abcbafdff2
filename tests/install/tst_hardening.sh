#!/usr/bin/env bash
# The hardening check against small programs built with one protection left out each: it
# must pass the fully hardened one and name exactly what is missing in the others. With a
# program given (a hardened build's pelorn), that program must pass as well.
# Usage: tst_hardening.sh [PROGRAM]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/probe.c" <<'C'
#include <stdio.h>
int main(int argc, char **argv)
{
    char name[64];
    snprintf(name, sizeof name, "%s %d", argv[0], argc);
    puts(name);
    return 0;
}
C

hardened=(-O2 -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fPIE -pie -Wl,-z,relro -Wl,-z,now
          -Wl,-z,noexecstack)
# name | extra flags, which come after the hardened ones and undo one of them | what is missing
cases=(
    "hardened||"
    "no PIE|-fno-PIE -no-pie|Position-independent executable"
    "no RELRO|-Wl,-z,norelro|Read-only relocations (RELRO)"
    "lazy binding|-Wl,-z,lazy|Immediate binding (BIND_NOW)"
    "no stack protector|-fno-stack-protector|Stack protector"
    "not fortified|-U_FORTIFY_SOURCE|Fortified libc calls"
    "executable stack|-Wl,-z,execstack|Non-executable stack"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name extra missing <<<"$case"
    # shellcheck disable=SC2086
    gcc "${hardened[@]}" $extra -o "$work/probe" "$work/probe.c"
    status=0
    report=$("$here/check_hardening.sh" "$work/probe") || status=$?
    failing=$(grep ': no$' <<<"$report" | sed 's/: no$//' || true)
    if [ -z "$missing" ]; then
        [ "$status" -eq 0 ] && [ -z "$failing" ] || fail "$name: rejected: $report"
    else
        [ "$status" -eq 1 ] || fail "$name: passed: $report"
        [ "$failing" = "$missing" ] || fail "$name: expected only '$missing' missing, got: $failing"
    fi
done
echo "PASS: the check tells each missing protection"

if [ $# -ge 1 ]; then
    "$here/check_hardening.sh" "$1" || fail "$1 is not hardened"
    echo "PASS: $1 is hardened"
fi
