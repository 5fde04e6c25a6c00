#!/bin/sh
# usage: test-env.sh [NAME=VALUE ...] COMMAND [ARGS ...]
# Runs one test command in private temporary, system and runtime folders, removed afterwards, so that tests
# never see each other's files nor the user's.
set -u
base=$(mktemp -d "${TMPDIR:-/tmp}/sarn-test.XXXXXX") || exit 1
mkdir -m 700 "$base/temp" "$base/system" "$base/runtime" "$base/work"
SARN_TEMP_DIR=$base/temp
SARN_SYSTEM_DIR=$base/system
XDG_RUNTIME_DIR=$base/runtime
SARN_TEST_DIR=$base/work
export SARN_TEMP_DIR SARN_SYSTEM_DIR XDG_RUNTIME_DIR SARN_TEST_DIR
: "${ASAN_OPTIONS:=abort_on_error=0:detect_leaks=1:strict_string_checks=1}"
: "${UBSAN_OPTIONS:=print_stacktrace=1:halt_on_error=1}"
: "${TSAN_OPTIONS:=halt_on_error=1:second_deadlock_stack=1}"
export ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS
# Leading NAME=VALUE arguments are the test's own environment.
while [ $# -gt 0 ]; do
  case "$1" in
    [A-Za-z_]*=*) export "$1"; shift ;;
    *) break ;;
  esac
done
# No test opens a window on the user's desktop. Only tests labelled x11 (SARN_X11_TEST=1) get the test display
# that scripts/with-xvfb started, as SARN_TEST_DISPLAY.
unset DISPLAY SARN_TEST_DISPLAY
if [ "${SARN_X11_TEST:-0}" = 1 ] && [ -n "${SARN_XVFB_DISPLAY:-}" ]; then
  SARN_TEST_DISPLAY=$SARN_XVFB_DISPLAY
  export SARN_TEST_DISPLAY
fi
unset SARN_XVFB_DISPLAY SARN_X11_TEST
"$@"
rc=$?
rm -rf "$base"
exit $rc
