#!/bin/bash
# Builds setup86, makes a demo diskette set for the built-in definition and runs the installer
# on it: in this terminal when there is one (F11 puts the next diskette in drive A, F12 takes
# it out, Ctrl+C is Ctrl+Break), with a key script otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target setup86 -j "$(nproc)" >/dev/null

demo=build/demo
rm -rf "$demo"
mkdir -p "$demo/disk1" "$demo/disk2" "$demo/c"
# The demo's self-extracting archives are scripted child programs of the simulated PC.
cat > "$demo/disk1/FILES.EXE" <<'CHILD'
#!sim-child
say Extracting VELMORAN.EXE\r\n
make VELMORAN.EXE 48000
say Extracting VELMORAN.HLP\r\n
make VELMORAN.HLP 12000
say Replace existing files (Y/N)? 
ask
say \r\nExtracting README.TXT\r\n
make README.TXT 900
CHILD
cat > "$demo/disk2/DRIVERS.EXE" <<'CHILD'
#!sim-child
say Extracting PRINTER.DRV\r\n
make PRINTER.DRV 6000
say Extracting SCREEN.DRV\r\n
make SCREEN.DRV 4000
CHILD
options=(run --drive "C=$demo/c" --disks "A=$demo/disk1,$demo/disk2" --log "$demo/log")

if [ -t 0 ] && [ -t 1 ]; then
  build/setup86 "${options[@]}" || code=$?
else
  echo "No terminal: running the demo with a key script; the screens go to $demo/screens"
  build/setup86 "${options[@]}" --screens "$demo/screens" \
    --keys "Enter disk=0 disk=2 Enter Enter" || code=$?
fi
echo "The installer ended with exit code ${code:-0}. Drive C now holds:"
(cd "$demo/c" && find . -mindepth 1 | sort | sed 's|^\./|  C:\\|; s|/|\\|g')
