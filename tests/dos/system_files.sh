#!/bin/bash
# Installs the product of system_files/ twice onto each set of start-up files of the corpus
# (tests/fixtures/system_files/), on the simulated PC and with the real INSTALL.EXE in DOSBox:
# after each installation DOSBox must leave the very files that the simulated PC leaves, whose
# reading by DOS at the next start the unit tests check. The FreeDOS set runs with
# --dos freedos.
# Usage: system_files.sh BUILD_DIR SOURCE_DIR
set -u
build="$1"
source="$2"
product="$source/tests/dos/system_files"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$source/tests/dos/dosbox_checks.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Target, Yes to both files, then any key for the box of a PATH too long, No to changing to the
# directory, a key for the end.
keys="Enter Enter Enter 'n' 'n' Enter"
for set in "$source"/tests/fixtures/system_files/*/; do
  name=$(basename "$set")
  dos=msdos
  [ "$name" = freedos13 ] && dos=freedos
  for pc in sim dosbox; do
    mkdir -p "$work/$name/$pc"
    cp -a "$set." "$work/$name/$pc/"
  done
  for round in 1 2; do
    "$build/setup86" run --dos $dos --definition "$product/product.toml" --disks "A=$product/disk" \
        --drive "C=$work/$name/sim" --keys "$keys" >/dev/null 2>"$work/sim.err"
    ran=$?
    "$build/setup86" dosbox --dos $dos --definition "$product/product.toml" \
        --disks "A=$product/disk" --drive "C=$work/$name/dosbox" --keys "$keys" \
        >/dev/null 2>"$work/dosbox.err"
    ranDosbox=$?
    check "$name, installation $round: both installers end with code 0" \
          "[ $ran -eq 0 ] && [ $ranDosbox -eq 0 ]"
    check "$name, installation $round: DOSBox leaves the files of the simulated PC" \
          "diff -r '$work/$name/sim' '$work/$name/dosbox' >'$work/diff'"
    if [ -s "$work/diff" ]; then head -20 "$work/diff" "$work/sim.err" "$work/dosbox.err"; fi
  done
done
finish
