#!/bin/bash
# Builds setup86, makes a demo diskette set for the built-in definition and runs the installer
# on it: in this terminal when there is one (F11 puts the next diskette in drive A, F12 takes
# it out, Ctrl+C is Ctrl+Break), with a key script otherwise; the run's report goes to
# build/demo/report.html.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target setup86 -j "$(nproc)" >/dev/null

demo=build/demo
rm -rf "$demo"
source scripts/demo_diskettes.sh
MakeDemoDiskettes "$demo"
mkdir -p "$demo/c"
options=(run --drive "C=$demo/c" --disks "A=$demo/disk1,$demo/disk2" --log "$demo/log"
         --report "$demo/report.html")

if [ -t 0 ] && [ -t 1 ]; then
  build/setup86 "${options[@]}" || code=$?
else
  echo "No terminal: running the demo with a key script; the screens go to $demo/screens"
  build/setup86 "${options[@]}" --screens "$demo/screens" \
    --keys "Enter disk=0 disk=2 Enter Enter" || code=$?
fi
echo "The installer ended with exit code ${code:-0}. Drive C now holds:"
(cd "$demo/c" && find . -mindepth 1 | sort | sed 's|^\./|  C:\\|; s|/|\\|g')
echo "Its screens, what was done at each and the log: $demo/report.html (open it in a browser)"
