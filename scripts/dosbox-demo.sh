#!/bin/bash
# Runs the demo installation (the example product, built by setup86 build) with the real
# INSTALL.EXE in a DOSBox window (Debian package dosbox). Drive A is a host folder that holds one
# diskette at a time:
#   scripts/dosbox-demo.sh            builds the example, puts diskette 1 in drive A, starts DOSBox
#   scripts/dosbox-demo.sh insert N   puts diskette N in drive A (0: takes it out); then press
#                                     Ctrl+F4 in the DOSBox window, which makes DOSBox look again
set -euo pipefail
cd "$(dirname "$0")/.."
demo=build/dosbox-demo

Insert() {
  rm -rf "$demo/a"
  mkdir -p "$demo/a"
  if [ "$1" != 0 ]; then
    cp "$demo/dist/disk$1"/* "$demo/a/"
  fi
}

if [ "${1:-}" = insert ]; then
  [ -d "$demo/dist/disk${2:-x}" ] || [ "${2:-}" = 0 ] || { echo "dosbox-demo: no diskette ${2:-}" >&2; exit 1; }
  Insert "$2"
  echo "Diskette $2 is in drive A: press Ctrl+F4 in the DOSBox window."
  exit 0
fi

command -v dosbox >/dev/null || { echo "dosbox-demo: dosbox is missing (apt-get install dosbox)" >&2; exit 1; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
rm -rf "$demo"
build/setup86 build examples/pinball/product.toml --out "$demo/dist"
mkdir -p "$demo/c"
cp -a examples/pinball/scenario/c/. "$demo/c/"
Insert 1
echo "When the installer asks for diskette 2: take diskette 1 out with"
echo "  scripts/dosbox-demo.sh insert 0    and Ctrl+F4 in the window, then"
echo "  scripts/dosbox-demo.sh insert 2    and Ctrl+F4 again."
dosbox ${DOSBOX_OPTIONS:-} -c "mount c \"$demo/c\"" -c "mount a \"$demo/a\" -t floppy" \
       -c "a:" -c "INSTALL.EXE"
