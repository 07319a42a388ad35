#!/bin/bash
# Builds setup86 and the example product (examples/pinball) with setup86 build, shows its
# diskettes and images, and installs it from the images: in this terminal when there is one (F11
# puts the next diskette in drive A, F12 takes it out, Ctrl+C is Ctrl+Break), with the example's
# key script otherwise; the run's report goes to build/demo/report.html.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null

demo=build/demo
example=examples/pinball
rm -rf "$demo"
build/setup86 check "$example/product.toml"
build/setup86 build "$example/product.toml" --out "$demo/dist"
echo
cat "$demo/dist/MANIFEST.TXT" | tr -d '\r'
echo
mdir -i "$demo/dist/DISK1.IMG" ::
echo
mkdir -p "$demo/c"
cp -a "$example/scenario/c/." "$demo/c/"
options=(run --drive "C=$demo/c" --disks "A=$demo/dist/DISK1.IMG,$demo/dist/DISK2.IMG"
         --log "$demo/log" --report "$demo/report.html")

if [ -t 0 ] && [ -t 1 ]; then
  read -r -p "Press Enter to install it in this terminal. " _
  build/setup86 "${options[@]}" || code=$?
else
  echo "No terminal: running the demo with its key script; the screens go to $demo/screens"
  build/setup86 "${options[@]}" --screens "$demo/screens" \
    --keys-file "$example/scenario/keys" || code=$?
fi
echo "The installer ended with exit code ${code:-0}. Drive C now holds:"
(cd "$demo/c" && find . -mindepth 1 | sort | sed 's|^\./|  C:\\|; s|/|\\|g')
echo "Its screens, what was done at each and the log: $demo/report.html (open it in a browser)"
echo "The same diskettes with the real INSTALL.EXE in DOSBox: scripts/dosbox-demo.sh"
