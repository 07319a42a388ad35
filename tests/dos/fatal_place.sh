#!/bin/bash
# Runs the real INSTALL.EXE in DOSBox into a fatal I/O error (the scenario
# system_file_rename_fails: CONFIG.SYS cannot become CONFIG.OLD, a directory has that name) and
# checks that the place the error reports lies inside the function that made the failing call,
# by the program's symbol table.
# Usage: fatal_place.sh BUILD_DIR SCENARIOS_DIR
set -u
build="$1"
scenario="$2/system_file_rename_fails"
failing="PutInPlace"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c"
cp -a "$scenario/c/." "$work/c/"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/setup86" dosbox --drive "C=$work/c" \
    --disks "A=$scenario/disks/1" --keys-file "$scenario/keys" --definition "$scenario/product.toml" \
    --screens "$work/screens" >/dev/null 2>"$work/stderr"
report=$(grep -o 'Runtime error 5 at [0-9A-F]\{4\}:[0-9A-F]\{4\}\.' "$work/screens/final.txt")
if [ -z "$report" ]; then
  echo "FAILED: no runtime error on the last screen"; cat "$work/stderr"; exit 1
fi
offset=$((16#${report: -5:4}))
# The place is the return address of the call into the error's report: it lies after the call,
# at most at the function's end.
place=""
while read -r address size type name; do
  [[ "$type" == [tT] ]] || continue
  start=$((16#$address))
  if [ "$offset" -gt "$start" ] && [ "$offset" -le $((start + 16#$size)) ]; then place="$name"; fi
done < <(nm -S -C --defined-only "$build/dos/install.elf")
echo "$report in ${place:-no function}"
if [[ "$place" != "$failing("* ]]; then
  echo "FAILED: the reported place is not in $failing"; exit 1
fi
echo "1 passed, 0 failed"
