#!/bin/bash
# How "setup86 dosbox" ends when the installer does not: a used-up key script ends the run at
# once, the timeout and a signal stop DOSBox, and none of them leaves the command interpreter
# copied for the run or the working folder behind; a drive's own command interpreter stays.
# Without DOSBox on PATH the command says so. "setup86 test --dosbox" passes a signal on and
# leaves nothing behind either. Usage: dosbox_stops.sh SETUP86 SCENARIO
set -u
setup86="$1"
scenario="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A fresh drive C and working folder per run (TMPDIR holds setup86's working folder).
fresh() {
  rm -rf "$work/c" "$work/tmp" "$work/out"
  mkdir -p "$work/c" "$work/tmp"
}
# What a run must not leave: the copied COMMAND.COM, the working folder.
left_behind() {
  [ -e "$work/c/COMMAND.COM" ] && fail "$1: COMMAND.COM left in drive C"
  [ -n "$(ls -A "$work/tmp")" ] && fail "$1: left in the temporary folder: $(ls "$work/tmp")"
}
expect() {  # NAME CODE ACTUAL TEXT
  [ "$3" = "$2" ] || fail "$1: exit $3, not $2"
  grep -q -- "$4" "$work/out" || { fail "$1: no \"$4\" in:"; cat "$work/out"; }
}

# The built-in definition without its diskettes: after Enter the installer asks for one and
# only pauses, looking at the drive now and then.
fresh
mkdir -p "$work/s"
touch "$work/s/009.txt" "$work/s/final.attr" "$work/s/notes.txt" "$work/s/0001.TXT"
TMPDIR="$work/tmp" "$setup86" dosbox --drive "C=$work/c" --keys Enter --screens "$work/s" \
  --timeout 900 > "$work/out" 2>&1
expect "used up" 201 $? "key script is used up"
left_behind "used up"
[ -e "$work/s/009.txt" ] && fail "an earlier run's screen is left in --screens"
for kept in notes.txt 0001.TXT 001.txt final.txt; do
  [ -e "$work/s/$kept" ] || fail "--screens lacks $kept"
done

fresh
TMPDIR="$work/tmp" "$setup86" dosbox --drive "C=$work/c" --keys Enter --timeout 2 \
  > "$work/out" 2>&1
expect "timeout" 201 $? "stopped after 2 seconds (--timeout)"
left_behind "timeout"

# A signal once the installer shows its first screen: SIGINT, SIGTERM with drive C's own
# COMMAND.COM, SIGTERM to "setup86 test --dosbox". A background job ignores SIGINT unless its
# default is given back.
for case in INT TERM test; do
  fresh
  signal=$case
  if [ $case = test ]; then
    signal=TERM
    TMPDIR="$work/tmp" "$setup86" test --dosbox "$scenario" > "$work/out" 2>&1 &
  else
    [ $case = TERM ] && printf 'mine' > "$work/c/COMMAND.COM"
    TMPDIR="$work/tmp" env --default-signal=INT "$setup86" dosbox --drive "C=$work/c" \
      --keys Enter > "$work/out" 2>&1 &
  fi
  pid=$!
  while kill -0 $pid 2>/dev/null; do
    ls "$work"/tmp/setup86-dosbox-*/y/001.SCR > /dev/null 2>&1 && break
    sleep 0.1
  done
  kill -$signal $pid
  wait $pid
  code=$?
  expect "$case" $((128 + $(kill -l $signal))) $code "interrupted"
  if [ $case = TERM ]; then
    [ "$(cat "$work/c/COMMAND.COM")" = mine ] || fail "$case: drive C's COMMAND.COM changed"
    rm "$work/c/COMMAND.COM"
  fi
  left_behind "$case"
done

fresh
PATH="$work/tmp" "$setup86" dosbox --drive "C=$work/c" --keys Enter > "$work/out" 2>&1
expect "no DOSBox" 202 $? "DOSBox is not installed: no dosbox program on PATH"
left_behind "no DOSBox"

[ $failed -eq 0 ] && echo "all passed"
exit $failed
