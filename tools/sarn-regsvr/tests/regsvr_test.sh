#!/bin/sh
# sarn-regsvr against the COM layer's test server, in a private registry: register, unregister, and the exit codes.
set -eu
regsvr=$1
server=$2
export SARN_COM_REGISTRY="$SARN_TEST_DIR/regsvr/registry"
mkdir -p "$SARN_TEST_DIR/regsvr"
chmod 700 "$SARN_TEST_DIR/regsvr"

fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$regsvr" "$server") || fail "register exited $?"
[ "$out" = "DllRegisterServer: 0x00000000" ] || fail "register printed '$out'"
grep -q '^\[HKEY_CLASSES_ROOT\\SarnTest.Counter\\CurVer\]$' "$SARN_COM_REGISTRY" || fail "no ProgID registered"
grep -qF "@=\"$(realpath "$server")\"" "$SARN_COM_REGISTRY" || fail "module path not registered"

out=$("$regsvr" -u "$server") || fail "unregister exited $?"
[ "$out" = "DllUnregisterServer: 0x00000000" ] || fail "unregister printed '$out'"
if grep -q 'SarnTest' "$SARN_COM_REGISTRY"; then fail "ProgID left after unregistering"; fi
grep -q '^\[HKEY_CLASSES_ROOT\\CLSID\]$' "$SARN_COM_REGISTRY" || fail "the CLSID root was removed"

status=0; "$regsvr" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "no library: exit $status, not 2"
status=0; "$regsvr" -u -u "$server" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "-u twice: exit $status, not 2"
status=0; "$regsvr" "$SARN_TEST_DIR/regsvr/missing.so" 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "missing library: exit $status, not 1"

# A registry that cannot be read is never overwritten, and registration fails.
printf 'garbage\n' > "$SARN_COM_REGISTRY"
status=0; "$regsvr" "$server" >/dev/null || status=$?
[ "$status" = 1 ] || fail "malformed registry: exit $status, not 1"
[ "$(cat "$SARN_COM_REGISTRY")" = garbage ] || fail "malformed registry was overwritten"
echo "sarn-regsvr: all checks passed"
