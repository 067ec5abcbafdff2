#!/usr/bin/env bash
# Reads an ELF program with readelf and says, one line each, whether it was built hardened:
# position-independent, full RELRO (read-only relocations, bound at start), a stack
# protector, fortified libc calls and a stack that is not executable. Exits 1 when any is
# missing. Usage: check_hardening.sh PROGRAM
set -euo pipefail
program=$1
[ -f "$program" ] || { echo "no such program: $program"; exit 2; }
export LC_ALL=C

header=$(readelf --file-header --wide "$program")
segments=$(readelf --program-headers --wide "$program")
dynamic=$(readelf --dynamic --wide "$program")
symbols=$(readelf --dyn-syms --wide "$program")

failed=0
report() { # NAME CONDITION-RESULT
    if [ "$2" = yes ]; then
        echo "$1: yes"
    else
        echo "$1: no"
        failed=1
    fi
}
has() { grep -qE "$2" <<<"$1" && echo yes || echo no; }

pie=no
if grep -qE 'Type:[[:space:]]+DYN' <<<"$header" && grep -qE '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic"; then
    pie=yes
fi
report "Position-independent executable" "$pie"
report "Read-only relocations (RELRO)" "$(has "$segments" '^[[:space:]]*GNU_RELRO')"
report "Immediate binding (BIND_NOW)" "$(has "$dynamic" '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b')"
report "Stack protector" "$(has "$symbols" '\b__stack_chk_fail\b')"
report "Fortified libc calls" "$(has "$symbols" '\b__[a-z0-9_]+_chk\b')"
stack=$(grep -E '^[[:space:]]*GNU_STACK' <<<"$segments" || true)
report "Non-executable stack" "$([ -n "$stack" ] && ! grep -qE 'RWE[[:space:]]' <<<"$stack" && echo yes || echo no)"
exit "$failed"
