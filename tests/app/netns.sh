#!/usr/bin/env bash
# Runs a command in a network namespace of its own whose only interface is an "up" loopback:
# there the program may listen on its fixed port without meeting anything on the machine, and
# nothing it announces leaves the namespace.
set -eu
if ! unshare --net --map-root-user true 2>/dev/null; then
    echo "No network namespace can be made here (unshare refused); test skipped"
    exit 77
fi
exec unshare --net --map-root-user -- sh -c 'ip link set lo up && exec "$@"' netns "$@"
