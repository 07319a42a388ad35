#!/bin/bash
# --screens DIR: a run replaces an earlier run's screen files and leaves every other file of DIR;
# a long key script writes no more than the first screens and the one at the end, and so does its
# report. With --dosbox, the same of setup86 dosbox. Usage: screens_folder.sh SETUP86 [--dosbox]
set -u
setup86="$1"
command=run
[ "${2:-}" = --dosbox ] && command=dosbox
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/s"
earlier=(009.txt 1234.attr final.attr)
others=(notes.txt 0001.TXT 01.txt final.html 12a.txt)
for file in "${earlier[@]}" "${others[@]}"; do echo earlier > "$work/s/$file"; done
"$setup86" $command --drive "C=$work/c" --keys Esc --screens "$work/s" > /dev/null 2>&1
failed=0
for file in "${earlier[@]}"; do
  [ -e "$work/s/$file" ] && [ "$(cat "$work/s/$file")" = earlier ] &&
    { echo "FAIL: the earlier run's $file is left"; failed=1; }
done
for file in "${others[@]}"; do
  [ "$(cat "$work/s/$file" 2>/dev/null)" = earlier ] || { echo "FAIL: $file was touched"; failed=1; }
done
for file in 001.txt 001.attr final.txt final.attr; do
  [ -e "$work/s/$file" ] || { echo "FAIL: the run wrote no $file"; failed=1; }
done
# 1,200 keys typed into the target field: a screen at each.
mkdir -p "$work/long"
rm -rf "$work/c"/*
typed=$(printf 'a%.0s' {1..1200})
"$setup86" $command --drive "C=$work/c" --keys "'$typed' Esc Enter" --screens "$work/long" \
  --report "$work/long.html" > /dev/null 2> "$work/long.err"
files=$(find "$work/long" -type f | wc -l)
[ "$files" = 2000 ] && [ -e "$work/long/999.txt" ] && [ -e "$work/long/final.attr" ] ||
  { echo "FAIL: a run of 1,202 screens and the end wrote $files files"; failed=1; }
# The first screens stay the first: the field is empty on the first and full on the last.
cmp -s "$work/long/001.txt" "$work/long/999.txt" &&
  { echo "FAIL: 001.txt is a later screen"; failed=1; }
sections=$(grep -o '<section>' "$work/long.html" | wc -l)
[ "$sections" = 1000 ] || { echo "FAIL: its report shows $sections screens"; failed=1; }
kept="a run keeps the first 999 and the one at the end"
said=("--screens $work/long: 203 screens are left out: $kept" "--report: 203 screens are left out: $kept")
[ $command = dosbox ] &&
  said=("the run reached 999 screens: DOSBox's driver keeps the first 999 and the one at the end, and leaves out any after"
        "--report: the simulated PC's run: 203 screens are left out: $kept")
for line in "${said[@]}"; do
  grep -qxF "setup86 $command: $line" "$work/long.err" ||
    { echo "FAIL: not said: $line"; cat "$work/long.err"; failed=1; }
done
[ $failed -eq 0 ] && echo "all passed"
exit $failed
