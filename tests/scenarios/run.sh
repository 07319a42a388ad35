#!/bin/bash
# Runs whole installations through "setup86 run" and compares what they leave with what the
# scenario expects. A scenario is a folder:
#   product.toml     the product file whose definition is run (optional; else the built-in)
#   disks/1, 2, ...  the diskettes of drive A; a folder named NAME.EXE on one is packed into the
#                    archive NAME.EXE by "setup86 pack" when the scenario runs (its files dated
#                    1994-06-01 12:00)
#   damage           "DISK/NAME.EXE N" lines: the byte N bytes before the end of that archive
#                    is flipped after packing (optional)
#   c/               drive C as it is before the installation (optional; empty otherwise)
#   keys             the key script
#   options          further options of setup86 run, one line (optional)
#   expected/exit    the exit code
#   expected/log     the event log
#   expected/files   drive C afterwards: each directory, and each file with its size and MD5
#   d/               drive D before (optional; mapped only when present)
#   expected/text/   files of drive C that must match byte for byte (text/D/ for drive D)
#   expected/screens/NNN.txt, final.txt, ...: screens that must match (any subset)
# Usage: run.sh SETUP86 [--update | --dosbox] [--report DIR] SCENARIO... (a name here, or a path)
#   --update writes what the run gave as expected; --dosbox runs the real INSTALL.EXE in DOSBox
#   instead of the simulated PC (the screens, files and exit code must be the same; the event
#   log is the simulated PC's alone). A scenario with a file dos-skip is not run in DOSBox; the
#   file says why. --report writes DIR/NAME.html, the run's report: with --dosbox, DOSBox's
#   screens beside the simulated PC's with the cells that differ marked.
set -u
setup86="$1"; shift
update=0
runner=run
if [ "${1:-}" = "--update" ]; then update=1; shift; fi
if [ "${1:-}" = "--dosbox" ]; then runner=dosbox; shift; fi
reports=""
if [ "${1:-}" = "--report" ]; then reports="$2"; mkdir -p "$reports"; shift 2; fi
here="$(cd "$(dirname "$0")" && pwd)"
passed=0; failed=0; skipped=0
for name in "$@"; do
  # A scenario is a folder of this one, or one given by its full path.
  case "$name" in
    /*) scenario="$name"; name=$(basename "$name") ;;
    *) scenario="$here/$name" ;;
  esac
  if [ $runner = dosbox ] && [ -f "$scenario/dos-skip" ]; then
    echo "SKIP $name: $(cat "$scenario/dos-skip")"; skipped=$((skipped+1)); continue
  fi
  work="$(mktemp -d)"
  mkdir -p "$work/c"
  [ -d "$scenario/c" ] && cp -a "$scenario/c/." "$work/c/"
  args=($runner --drive "C=$work/c" --keys-file "$scenario/keys" --screens "$work/screens" --log "$work/log")
  [ -n "$reports" ] && args+=(--report "$reports/$name.html")
  if [ -d "$scenario/d" ]; then
    mkdir -p "$work/d"; cp -a "$scenario/d/." "$work/d/"; args+=(--drive "D=$work/d")
  fi
  disks=""
  packing=""
  for disk in $(ls "$scenario/disks" 2>/dev/null | sort -n); do
    mkdir -p "$work/disks/$disk"
    cp -a "$scenario/disks/$disk/." "$work/disks/$disk/"
    for folder in "$work/disks/$disk"/*.EXE; do
      [ -d "$folder" ] || continue
      find "$folder" -exec touch -d "1994-06-01 12:00:00" {} +
      mv "$folder" "$folder.files"
      "$setup86" pack "$folder.files" "$folder" >/dev/null || packing+=" $disk/$(basename "$folder")"
      rm -rf "$folder.files"
    done
    disks="${disks:+$disks,}$work/disks/$disk"
  done
  if [ -f "$scenario/damage" ]; then
    while read -r archive back; do
      at=$(( $(stat -c %s "$work/disks/$archive") - back ))
      byte=$(od -An -tu1 -j "$at" -N1 "$work/disks/$archive" | tr -d ' ')
      printf "$(printf '\\%03o' $(( byte ^ 1 )))" | dd of="$work/disks/$archive" bs=1 seek="$at" conv=notrunc status=none
    done < "$scenario/damage"
  fi
  [ -z "$packing" ] || { echo "FAIL $name: pack$packing"; failed=$((failed+1)); rm -rf "$work"; continue; }
  [ -n "$disks" ] && args+=(--disks "A=$disks")
  [ -f "$scenario/product.toml" ] && args+=(--definition "$scenario/product.toml")
  if [ -f "$scenario/options" ]; then
    read -r -a extra < "$scenario/options"
    args+=("${extra[@]}")
  fi
  "$setup86" "${args[@]}" 2>"$work/stderr"
  echo $? > "$work/exit"
  # On DOS a scripted child is SIMCHILD.EXE with the script appended: it is listed as its script.
  simchild="$(dirname "$setup86")/SIMCHILD.EXE"
  simsize=$(stat -c %s "$simchild" 2>/dev/null || echo 0)
  (cd "$work/c" && find . -mindepth 1 | sort | while read -r entry; do
     if [ -d "$entry" ]; then echo "d ${entry#./}"; continue; fi
     if [ $runner = dosbox ] && cmp -s -n "$simsize" "$entry" "$simchild"; then
       tail -c +$((simsize + 1)) "$entry" > "$work/script"
       echo "f ${entry#./} $(stat -c %s "$work/script") $(md5sum < "$work/script" | cut -c1-32)"
     else
       echo "f ${entry#./} $(stat -c %s "$entry") $(md5sum < "$entry" | cut -c1-32)"
     fi
   done) > "$work/files"
  if [ $update -eq 1 ]; then
    mkdir -p "$scenario/expected"
    cp "$work/exit" "$work/log" "$work/files" "$scenario/expected/"
    if [ -d "$scenario/expected/text" ]; then
      (cd "$scenario/expected/text" && find . -type f) | while read -r text; do
        if [[ "$text" == ./D/* ]]; then cp "$work/d/${text#./D/}" "$scenario/expected/text/$text"
        else cp "$work/c/${text#./}" "$scenario/expected/text/$text"; fi
      done
    fi
    if [ -d "$scenario/expected/screens" ]; then
      if [ -d "$scenario/expected/text" ]; then
    while read -r text; do
      if [[ "$text" == ./D/* ]]; then actual="$work/d/${text#./D/}"; else actual="$work/c/${text#./}"; fi
      cmp -s "$scenario/expected/text/$text" "$actual" || { problems+=" text:${text#./}"; diff -u "$scenario/expected/text/$text" "$actual" >> "$work/text.diff" 2>&1; }
    done < <(cd "$scenario/expected/text" && find . -type f | sort)
  fi
  for screen in "$scenario/expected/screens"/*; do cp "$work/screens/$(basename "$screen")" "$screen"; done
    fi
    echo "UPDATED $name"; rm -rf "$work"; continue
  fi
  problems=""
  cmp -s "$work/exit" "$scenario/expected/exit" || problems+=" exit($(cat "$work/exit") not $(cat "$scenario/expected/exit"))"
  if [ $runner = run ]; then
    diff -u "$scenario/expected/log" "$work/log" > "$work/log.diff" || problems+=" log"
  fi
  diff -u "$scenario/expected/files" "$work/files" > "$work/files.diff" || problems+=" files"
  if [ -d "$scenario/expected/text" ]; then
    while read -r text; do
      if [[ "$text" == ./D/* ]]; then actual="$work/d/${text#./D/}"; else actual="$work/c/${text#./}"; fi
      cmp -s "$scenario/expected/text/$text" "$actual" || { problems+=" text:${text#./}"; diff -u "$scenario/expected/text/$text" "$actual" >> "$work/text.diff" 2>&1; }
    done < <(cd "$scenario/expected/text" && find . -type f | sort)
  fi
  for screen in "$scenario/expected/screens"/*; do
    [ -e "$screen" ] || continue
    # After the restart DOSBox is gone: on DOS there is no last screen to compare.
    if [ $runner = dosbox ] && [ "$(cat "$scenario/expected/exit")" = 200 ] && [[ "$(basename "$screen")" == final.* ]]; then
      continue
    fi
    diff -u "$screen" "$work/screens/$(basename "$screen")" >> "$work/screens.diff" 2>&1 || problems+=" screen:$(basename "$screen")"
  done
  if [ -z "$problems" ]; then
    echo "PASS $name"; passed=$((passed+1))
  else
    echo "FAIL $name:$problems"; failed=$((failed+1))
    [ -n "$reports" ] && echo "report: $reports/$name.html"
    cat "$work"/*.diff "$work/stderr" 2>/dev/null | head -60
  fi
  rm -rf "$work"
done
echo "$passed passed, $failed failed, $skipped skipped"
# 77 tells ctest that nothing ran because every scenario given was skipped.
[ $failed -eq 0 ] || exit 1
[ $passed -eq 0 ] && [ $skipped -gt 0 ] && exit 77
exit 0
