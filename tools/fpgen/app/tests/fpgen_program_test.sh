#!/bin/sh
# The fpgen program: the same arguments give the same bytes, bad arguments exit 2 naming the option and write
# nothing, an I/O failure exits 1. Usage: fpgen_program_test.sh FPGEN FPGEN-SHEET
set -u
fpgen=$1
sheet=$2
work=${SARN_TEST_DIR:?}
cd "$work" || exit 1
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$fpgen" --seed 7 --impression 2 --width 320 --height 480 --out f.pgm --truth f.txt || fail "first run"
"$fpgen" --seed 7 --impression 2 --width 320 --height 480 --out g.pgm --truth g.txt || fail "second run"
cmp -s f.pgm g.pgm || fail "images differ between runs"
cmp -s f.txt g.txt || fail "truths differ between runs"
head -c 15 f.pgm | grep -q "^P5" || fail "not a binary PGM"
head -n 1 f.txt | grep -q "^# fpgen 1 seed=7 impression=2 class=" || fail "truth header"
"$fpgen" --seed 7 --impression 2 --out f.png --truth f.json || fail "png run"
head -c 8 f.png | od -An -c | grep -q "P   N   G" || fail "not a PNG"
grep -q '"impression": 2' f.json || fail "JSON truth"
"$sheet" --out sheet.png f.png f.json f.pgm f.txt || fail "contact sheet"
[ -s sheet.png ] || fail "empty contact sheet"

check_refused() {
  option=$1
  shift
  rm -f bad.pgm bad.txt
  "$fpgen" "$@" 2>err.txt
  status=$?
  [ "$status" -eq 2 ] || fail "$* exited $status, not 2"
  grep -q -- "$option" err.txt || fail "$* did not name $option"
  [ ! -e bad.pgm ] && [ ! -e bad.txt ] || fail "$* wrote a file"
}

check_refused --bogus --seed 1 --out bad.pgm --truth bad.txt --bogus
check_refused --seed --seed 1 --seed 2 --out bad.pgm --truth bad.txt
check_refused --seed --seed 1x --out bad.pgm --truth bad.txt
check_refused --seed --seed 18446744073709551616 --out bad.pgm --truth bad.txt
check_refused --impression --seed 1 --impression -3 --out bad.pgm --truth bad.txt
check_refused --width --seed 1 --width 2001 --out bad.pgm --truth bad.txt
check_refused --height --seed 1 --height 10 --out bad.pgm --truth bad.txt
check_refused --class --seed 1 --class spiral --out bad.pgm --truth bad.txt
check_refused --out --seed 1 --out bad.jpg --truth bad.txt
check_refused --truth --seed 1 --out bad.pgm --truth bad.csv
check_refused --height --seed 1 --out bad.pgm --truth bad.txt --height

"$fpgen" --seed 1 --out missing/x.pgm --truth x.txt 2>/dev/null
status=$?
[ "$status" -eq 1 ] || fail "I/O failure exited $status, not 1"
[ ! -e x.txt ] || fail "I/O failure left the truth behind"

[ "$failures" -eq 0 ]
