#!/bin/bash
# Prints how long check and then build take for a product of 20 MB whose archive entries are
# folders: packed on one core with no cache (each file after the other, and build packing
# again what check packed), and on every core with the cache (check packs, build takes the
# archives from the cache). The corpus is the host's own files, text and programs, 20 MB in
# four archive folders. Beside them, 7z a -mx=9 -mmt=on of the same files (Debian's 7zip or
# p7zip-full), the bound of a cold build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target setup86 dos_programs -j 2 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
setup86=$PWD/build/setup86
total=0; n=0
for file in /usr/share/common-licenses/* /usr/share/doc/*/copyright /usr/bin/* /usr/lib/x86_64-linux-gnu/*.so*; do
  [ -f "$file" ] && [ ! -L "$file" ] || continue
  size=$(stat -c %s "$file")
  [ "$size" -gt 0 ] && [ "$size" -lt 2000000 ] || continue
  folder="$work/product/PART$((n % 4))"
  mkdir -p "$folder"
  cp "$file" "$folder/F$n.DAT"
  n=$((n + 1)); total=$((total + size))
  [ $total -lt 20000000 ] || break
done
{ printf '[product]\ntitle = "BENCH"\ndirectory = '"'C:\\\\BENCH'"'\n'
  for k in 0 1 2 3; do printf '[[file]]\nname = "PART%d.EXE"\nsource = "PART%d"\nkind = "archive"\n' $k $k; done; } \
  > "$work/product/product.toml"
seconds() { local start end; start=$(date +%s.%N); "$@" > /dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }
echo "product of $total bytes in $n files, 4 archive folders; $(nproc) cores"
one_check=$(HOME= XDG_CACHE_HOME= seconds taskset -c 0 "$setup86" check "$work/product/product.toml")
one_build=$(HOME= XDG_CACHE_HOME= seconds taskset -c 0 "$setup86" build "$work/product/product.toml" --out "$work/one")
echo "one core, no cache:  check ${one_check} s, then build ${one_build} s"
export XDG_CACHE_HOME="$work/cache"
all_check=$(seconds "$setup86" check "$work/product/product.toml")
all_build=$(seconds "$setup86" build "$work/product/product.toml" --out "$work/all")
echo "every core, cache:   check ${all_check} s, then build ${all_build} s"
cold_build=$(HOME= XDG_CACHE_HOME= seconds "$setup86" build "$work/product/product.toml" --out "$work/cold")
sevenzip=$(command -v 7zz || command -v 7z) || { echo "pack_times.sh: needs 7z (Debian's 7zip)" >&2; exit 1; }
sevenzip_time=$(seconds "$sevenzip" a -mx=9 -mmt=on "$work/product.7z" "$work/product/")
echo "every core, no cache: build ${cold_build} s; 7z a -mx=9 -mmt=on ${sevenzip_time} s (bound)"
for k in 0 1 2 3; do
  taskset -c 0 "$setup86" pack "$work/product/PART$k" "$work/one-$k.EXE" > /dev/null
  "$setup86" pack "$work/product/PART$k" "$work/all-$k.EXE" > /dev/null
  cmp -s "$work/one-$k.EXE" "$work/all-$k.EXE" || { echo "PART$k differs on one core"; exit 1; }
done
echo "setup86 pack makes the same bytes on one core as on every core"
