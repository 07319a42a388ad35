#!/bin/bash
# The free space build computes is the installation's own peak on a disk of 8 KB clusters: for
# the example product and for ten files split over fourteen diskettes, the installation
# completes with exactly that free space, stops with the space message at 10 % less, and the
# figure is at most 5 % above the smallest free space with which it completes (found by
# bisection on a build that asks for nothing).
# Usage: space_needed.sh SETUP86 SOURCE_DIR
set -u
setup86="$1"; source="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
# run NAME FREE: installs the build NAME onto a fresh drive C; true when it completes. FREE is
# the space once the installer has made its directories, a cluster each, before it measures.
run() {
  rm -rf "$work/c" "$work/s"; cp -r "$work/$1/c" "$work/c"
  "$setup86" run --disks "A=$(cat "$work/$1/disks")" --drive "C=$work/c" \
    --free "C=$(($2 + $(cat "$work/$1/directories") * 8192))" \
    --cluster C=8192 --keys "$(cat "$work/$1/keys")" --screens "$work/s" > /dev/null 2>&1
  grep -qs "Installation Complete" "$work/s"/*.txt
}
# product NAME FILE KEYS C DIRECTORIES: builds the product as it is and asking for no space;
# the installer makes DIRECTORIES directories.
product() {
  mkdir -p "$work/$1"
  echo "$5" > "$work/$1/directories"
  cp -r "$4" "$work/$1/c"
  printf '%s\n' "$3" > "$work/$1/keys"
  "$setup86" build "$2" --out "$work/$1/need" > "$work/$1/build" 2>&1
  sed 's/^\[product\]$/[product]\nspace_needed = 0/' "$2" > "${2%.toml}-free.toml"
  "$setup86" build "${2%.toml}-free.toml" --out "$work/$1/free" > /dev/null 2>&1
  rm "${2%.toml}-free.toml"
  sed -n 's/.*, \([0-9]*\) bytes needed on the target/\1/p' "$work/$1/build" > "$work/$1/needed"
}
disks() { ls -d "$work/$1/$2"/disk* | sort -V | paste -sd, -; }

cp -r "$source/examples/pinball" "$work/pinball-src"
product pinball "$work/pinball-src/product.toml" "$(cat "$source/examples/pinball/scenario/keys")" \
  "$source/examples/pinball/scenario/c" 2
mkdir -p "$work/atlas-src" "$work/empty"
for i in $(seq 1 10); do head -c 2000000 /dev/urandom > "$work/atlas-src/DATA$i.DAT"; done
{ printf '[product]\ntitle = "ACME ATLAS"\ndirectory = '"'C:\\\\ATLAS'"'\n'
  for i in $(seq 1 10); do printf '[[file]]\nname = "DATA%d.DAT"\n' "$i"; done; } \
  > "$work/atlas-src/product.toml"
keys="Enter"; for k in $(seq 2 14); do keys="$keys disk=0 disk=$k"; done
product atlas "$work/atlas-src/product.toml" "$keys Enter Enter" "$work/empty" 1

for name in pinball atlas; do
  needed=$(cat "$work/$name/needed")
  disks "$name" need > "$work/$name/disks"
  check "$name: build computes a need" '[ -n "$needed" ]' || continue
  check "$name: it installs with exactly the $needed bytes build computes" 'run "$name" "$needed"'
  less=$((needed * 9 / 10 / 8192 * 8192))  # in whole clusters, as DOS reports it
  run "$name" "$less"
  check "$name: at 10 % less it stops with the space message" \
    'grep -Eqs "Needs +$needed bytes - only +$less available" "$work/s"/*.txt'
  disks "$name" free > "$work/$name/disks"
  low=0; high=$needed
  while [ $((high - low)) -gt 512 ]; do
    middle=$(( (low + high) / 2 / 512 * 512 ))
    if run "$name" "$middle"; then high=$middle; else low=$middle; fi
  done
  echo "$name: $needed bytes computed, $high the smallest free space that completes"
  check "$name: the need is at most 5 % above the smallest free space that completes" \
    '[ $((needed * 100)) -le $((high * 105)) ]'
done
if [ $failed -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit $failed
