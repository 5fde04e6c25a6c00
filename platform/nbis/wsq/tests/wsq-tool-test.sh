#!/usr/bin/env bash
# sarn-tool's WSQ commands: an fpgen image from the fuzz corpus goes to PGM, to WSQ and back, and bad files and
# options give their exit codes without leaving output behind.
# Usage: wsq-tool-test.sh SARN_TOOL CORPUS_FOLDER
set -u
tool=$1
corpus=$2
work=${SARN_TEST_DIR:?}
failures=0

expect() {  # expect EXIT_CODE DESCRIPTION COMMAND...
  local want=$1 what=$2
  shift 2
  "$@" >"$work/out.txt" 2>"$work/err.txt"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, expected $want"; cat "$work/err.txt"; failures=$((failures + 1))
  fi
}

expect_output() {  # expect_output TEXT DESCRIPTION
  if ! grep -qx "$1" "$work/out.txt"; then
    echo "FAIL: $2: printed '$(cat "$work/out.txt")', expected '$1'"; failures=$((failures + 1))
  fi
}

expect 0 "decode a corpus stream" "$tool" wsq-decode "$corpus/ridges-48x40.wsq" "$work/ridges.pgm"
expect_output "width 48 height 40 ppi 500" "decode prints the image"
expect 0 "encode the PGM" "$tool" wsq-encode "$work/ridges.pgm" "$work/ridges.wsq" --ppi 1000
expect 0 "decode it again" "$tool" wsq-decode "$work/ridges.wsq" "$work/again.pgm"
expect_output "width 48 height 40 ppi 1000" "the ppi goes through"
expect 0 "default ppi" "$tool" wsq-encode "$work/ridges.pgm" "$work/default.wsq"
expect 0 "decode default" "$tool" wsq-decode "$work/default.wsq" "$work/default.pgm"
expect_output "width 48 height 40 ppi 500" "ppi 500 by default"
tail -c 1920 "$work/ridges.pgm" >"$work/ridges.raw"
expect 0 "encode raw pixels" "$tool" wsq-encode "$work/ridges.raw" "$work/raw.wsq" --size 48 40

expect 2 "ppi not a number" "$tool" wsq-encode "$work/ridges.pgm" "$work/bad.wsq" --ppi abc
expect 2 "ppi zero" "$tool" wsq-encode "$work/ridges.pgm" "$work/bad.wsq" --ppi 0
expect 1 "missing image" "$tool" wsq-encode "$work/none.pgm" "$work/bad.wsq"
expect 1 "unreadable image" "$tool" wsq-encode "$corpus/ridges-48x40.wsq" "$work/bad.wsq"
expect 1 "missing stream" "$tool" wsq-decode "$work/none.wsq" "$work/bad.pgm"
expect 1 "truncated stream" "$tool" wsq-decode "$corpus/truncated-half.wsq" "$work/bad.pgm"
grep -q "failed: -3" "$work/err.txt" || { echo "FAIL: the codec's code is reported"; failures=$((failures + 1)); }
expect 1 "image too small for the codec" "$tool" wsq-encode "$work/ridges.raw" "$work/bad.wsq" --size 20 96
if ls "$work" | grep -q '^bad\.'; then
  echo "FAIL: a failed command left an output file"; failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "all sarn-tool WSQ checks passed"
exit $((failures > 0))
