#!/bin/bash
# --screens DIR: a run replaces an earlier run's screen files and leaves every other file of DIR.
# Usage: screens_folder.sh SETUP86
set -u
setup86="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/s"
earlier=(009.txt 1234.attr final.attr)
others=(notes.txt 0001.TXT 01.txt final.html 12a.txt)
for file in "${earlier[@]}" "${others[@]}"; do echo earlier > "$work/s/$file"; done
"$setup86" run --drive "C=$work/c" --keys Esc --screens "$work/s" > /dev/null 2>&1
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
[ $failed -eq 0 ] && echo "all passed"
exit $failed
