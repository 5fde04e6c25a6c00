#!/bin/sh
# usage: expect-exit.sh CODE COMMAND [ARGS ...]: passes when COMMAND ends with exit code CODE.
expected=$1
shift
"$@"
rc=$?
[ "$rc" -eq "$expected" ] || { echo "exit code $rc, expected $expected" >&2; exit 1; }
