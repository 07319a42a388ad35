#!/bin/bash
# The example product as its author tries it: built by setup86 build, and its scenario run from
# the built diskettes (on the simulated PC, or in DOSBox with --dosbox), then uninstalled (then/).
# --update writes what the runs gave into the example's scenario.
# Usage: example.sh SETUP86 SOURCE_DIR [--update | --dosbox]
set -u
setup86="$1"; source_dir="$2"; shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
example="$source_dir/examples/pinball"
"$setup86" build "$example/product.toml" --out "$work/dist" > /dev/null || exit 1
scenario="$work/pinball"
cp -a "$example/scenario" "$scenario"
mkdir -p "$scenario/disks"
for disk in "$work/dist"/disk*; do
  cp -a "$disk" "$scenario/disks/${disk##*/disk}"
done
"$setup86" test "$@" "$scenario" || exit 1
if [ "${1:-}" = "--update" ]; then
  for expected in expected then/expected; do
    rm -rf "$example/scenario/$expected"
    cp -a "$scenario/$expected" "$example/scenario/$expected"
  done
fi
