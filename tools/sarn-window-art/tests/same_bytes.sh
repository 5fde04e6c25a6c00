#!/bin/sh
# usage: same_bytes.sh PATH-TO-sarn-window-art
set -eu
tool=$1
work=${SARN_TEST_DIR:?}
"$tool" "$work/a"
"$tool" "$work/b"
diff -r "$work/a" "$work/b"
count=$(find "$work/a" -name '*.bmp' | wc -l)
[ "$count" -eq 215 ] || { echo "expected 215 pictures, found $count" >&2; exit 1; }
for folder in ZRN-Images-Cog ZRN-Images-Ryx ZRN-Images-dP ZRN-Images-Stk ZRN-Images-eTOUCH; do
  for name in bg.bmp bg-s.bmp 1.bmp 2.bmp 3.bmp Swipe/1.bmp Swipe/38.bmp; do
    [ -s "$work/a/$folder/$name" ] || { echo "missing $folder/$name" >&2; exit 1; }
  done
done
# A picture of the person's own stays with --missing-only; a missing one is added.
printf 'mine' > "$work/a/ZRN-Images-Cog/bg.bmp"
rm "$work/a/ZRN-Images-Cog/1.bmp"
"$tool" --missing-only "$work/a"
[ "$(cat "$work/a/ZRN-Images-Cog/bg.bmp")" = mine ] || { echo "--missing-only replaced a file" >&2; exit 1; }
cmp "$work/a/ZRN-Images-Cog/1.bmp" "$work/b/ZRN-Images-Cog/1.bmp"
if "$tool" 2>/dev/null; then echo "no folder accepted" >&2; exit 1; fi
# Options are never taken for the folder: --help prints the usage, an unknown option is refused.
cd "$work"
"$tool" --help | grep -q '^usage: sarn-window-art' || { echo "--help gave no usage" >&2; exit 1; }
if "$tool" --folder 2>/dev/null; then echo "an unknown option accepted" >&2; exit 1; fi
for option in --help --folder; do
  [ ! -e "$work/$option" ] || { echo "$option taken for a folder" >&2; exit 1; }
done
echo ok
