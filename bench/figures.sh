#!/bin/bash
# Prints the figures of the real DOS build: the size of INSTALL.EXE, the conventional memory a
# child program gets while the installer runs against what was free before, and the time of a
# whole installation in DOSBox against a batch file that gives the same commands. Needs the
# Debian package dosbox; runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target install_exe dos_programs setup86 -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Runs DOSBox on the autoexec lines until the file DONE appears in the work folder or a minute
# has passed; prints the seconds it took.
RunDosbox() {
  local conf="$work/dosbox.conf"
  { echo "[cpu]"; echo "cycles=fixed 20000"; echo "[autoexec]"; printf '%s\n' "$@"; } > "$conf"
  rm -f "$work/c/DONE"
  local start=$(date +%s.%N)
  dosbox -conf "$conf" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 600); do
    [ -e "$work/c/DONE" ] && break
    sleep 0.1
  done
  local end=$(date +%s.%N)
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  echo "$start $end" | awk '{printf "%.1f", $2 - $1}'
}

echo "INSTALL.EXE: $(stat -c %s build/INSTALL.EXE) bytes"

# Memory: the probe run from the prompt, and as the archive of an installation.
mkdir -p "$work/a" "$work/c"
cp build/MEMPROBE.EXE build/TYPEKEYS.EXE "$work/a/"
printf '#!sim-child\nmake C:\\DONE 1\n' | cat build/SIMCHILD.EXE - > "$work/a/DONE.EXE"
printf 'Clear = Files\nFile 1 = MEMPROBE.EXE | | | S\nFile 2 = DONE.EXE | | | S\nDefaultDirectory = C:\\PROBE\n' > "$work/probe.txt"
build/setup86 definition "$work/probe.txt" "$work/a/INSTALL.EXE" --into build/INSTALL.EXE
RunDosbox "mount c $work/c" "mount a $work/a -t floppy" "c:" "A:\\MEMPROBE.EXE" \
          "copy FREE.TXT BEFORE.TXT" "A:\\TYPEKEYS.EXE !" "A:\\INSTALL.EXE" >/dev/null
before=$(tr -d '\r\n' < "$work/c/BEFORE.TXT")
during=$(tr -d '\r\n' < "$work/c/PROBE/FREE.TXT")
echo "conventional memory free before the installer: $before bytes"
echo "largest block a child gets while the installer runs: $during bytes ($((before - during)) bytes kept by the installer)"

# Time: the demo product from one diskette, by the installer and by a batch file.
rm -rf "$work/a" "$work/c"; mkdir -p "$work/a" "$work/c" "$work/source"
source scripts/demo_diskettes.sh
MakeDemoDiskettes "$work/source"
for file in "$work"/source/disk*/*; do
  cat build/SIMCHILD.EXE "$file" > "$work/a/$(basename "$file")"
done
printf '#!sim-child\nmake C:\\DONE 1\n' | cat build/SIMCHILD.EXE - > "$work/a/DONE.EXE"
printf 'File 3 = DONE.EXE | | | S\n' > "$work/timed.txt"
build/setup86 definition "$work/timed.txt" "$work/a/INSTALL.EXE" --into build/INSTALL.EXE
cp build/TYPEKEYS.EXE "$work/a/"
installer=$(RunDosbox "mount c $work/c" "mount a $work/a -t floppy" "a:" "TYPEKEYS.EXE !" "INSTALL.EXE")
rm -rf "$work/c"; mkdir -p "$work/c"
cat > "$work/a/SAME.BAT" <<'BATCH'
@echo off
md C:\QX650250
md C:\QX650250\DRIVERS
cd C:\QX650250
copy A:\FILES.EXE > Nul
FILES.EXE
del FILES.EXE > Nul
cd C:\QX650250\DRIVERS
copy A:\DRIVERS.EXE > Nul
DRIVERS.EXE
del DRIVERS.EXE > Nul
cd C:\
copy A:\DONE.EXE > Nul
DONE.EXE
BATCH
batch=$(RunDosbox "mount c $work/c" "mount a $work/a -t floppy" "c:" "A:\\TYPEKEYS.EXE Y" "A:\\SAME.BAT")
echo "whole demo installation in DOSBox (20000 cycles, DOSBox's start included): installer ${installer} s, batch file ${batch} s"
