#!/bin/sh
# Compares the names a shared library exports with the list kept beside its version script.
# usage: check-exports.sh LIBRARY EXPORTS-LIST
set -eu
lib=$1
list=$2
[ -f "$lib" ] || { echo "no such library: $lib" >&2; exit 2; }
[ -f "$list" ] || { echo "no such export list: $list" >&2; exit 2; }

expected=$(mktemp)
actual=$(mktemp)
trap 'rm -f "$expected" "$actual"' EXIT

sed -e 's/#.*$//' -e 's/[[:space:]]//g' "$list" | grep -v '^$' | sort -u >"$expected"
# The version node itself shows as an absolute symbol; it is not an export.
nm -D --defined-only --without-symbol-versions "$lib" \
  | awk '$2 != "A" { print $3 }' | sort -u >"$actual"

if ! diff -u "$expected" "$actual"; then
  echo "exported names of $(basename "$lib") differ from $(basename "$list") (- expected, + exported)" >&2
  exit 1
fi
echo "$(basename "$lib"): $(wc -l <"$actual") exported names as listed"
