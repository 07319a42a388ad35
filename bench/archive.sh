#!/bin/bash
# Prints the figures of our self-extracting archives on a mixed corpus of real files (the
# project's DOS programs and README, licence texts, host binaries, a font and locale data):
# - the packed size by setup86 pack (raw LZMA, 32 KB dictionary) against gzip -9 and xz -9e of
#   the same files, each alone and all in one tar, and against LZMA with the larger
#   dictionaries a far-memory window would allow and deflate by libdeflate at level 12;
# - the size of SFX.EXE;
# - the unpacking rate of the real SFX.EXE in DOSBox at cycles=fixed 8000 (a slow 386) in the
#   emulated machine's own time (TIMERUN.EXE reads the timer chip), against 45 KB/s, the read
#   rate of a 1.44 MB diskette, and the 90 KB/s target; the unpacked files are checked against
#   the corpus.
# Needs the Debian packages dosbox, gzip and xz-utils; runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target dos_programs setup86 archive_ratio -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
Cycles=8000

mkdir -p "$work/corpus"
n=0
for file in build/INSTALL.EXE build/SFX.EXE build/S86DRV.EXE build/SIMCHILD.EXE README.md \
            /usr/share/common-licenses/GPL-3 /usr/share/common-licenses/Apache-2.0 \
            /usr/bin/make /usr/lib/x86_64-linux-gnu/libz.so.1 \
            /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
            /usr/lib/locale/C.utf8/LC_CTYPE /usr/share/zoneinfo/Europe/London; do
  [ -f "$file" ] || continue
  n=$((n + 1))
  cp -L "$file" "$work/corpus/$(printf 'FILE%02d.DAT' $n)"
  printf '  %-60s %9d bytes\n' "$file" "$(stat -L -c %s "$file")"
done
total=$(cat "$work"/corpus/* | wc -c)
echo "corpus: $n files, $total bytes"

build/setup86 pack "$work/corpus" "$work/P.EXE" >/dev/null
sfx=$(stat -c %s build/SFX.EXE)
packed=$(( $(stat -c %s "$work/P.EXE") - sfx ))
gzip_each=0; xz_each=0
for file in "$work"/corpus/*; do
  gzip_each=$((gzip_each + $(gzip -9 -c "$file" | wc -c)))
  xz_each=$((xz_each + $(xz -9e -c "$file" | wc -c)))
done
gzip_tar=$(tar -C "$work/corpus" -cf - . | gzip -9 -c | wc -c)
xz_tar=$(tar -C "$work/corpus" -cf - . | xz -9e -c | wc -c)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo "SFX.EXE: $sfx bytes (target: at most 12288)"
echo "setup86 pack payload (headers included): $packed bytes, $(ratio "$packed" "$gzip_each") x gzip -9 of each file, $(ratio "$packed" "$gzip_tar") x gzip -9 of the tar (target: at most 0.90)"
echo "gzip -9: $gzip_each bytes each file alone, $gzip_tar in one tar"
echo "xz -9e: $xz_each bytes each file alone, $xz_tar in one tar"
build/bench/archive_ratio "$work"/corpus/* | while read -r method bytes; do
  echo "$method, each file alone, data only: $bytes bytes, $(ratio "$bytes" "$gzip_each") x gzip -9"
done

# The unpacking in DOSBox, timed by TIMERUN.EXE from drive Y.
mkdir -p "$work/c/OUT" "$work/y"
cp "$work/P.EXE" "$work/c/"
cp build/TIMERUN.EXE "$work/y/"
{ echo "[cpu]"; echo "core=normal"; echo "cycles=fixed $Cycles"; echo "[autoexec]"
  echo "mount c $work/c"; echo "mount y $work/y"; echo "c:"; echo "cd OUT"
  echo "Y:\\TIMERUN.EXE C:\\P.EXE"; echo "echo done > C:\\DONE"; echo "exit"; } > "$work/dosbox.conf"
dosbox -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1 &
pid=$!
for _ in $(seq 3000); do
  [ -e "$work/c/DONE" ] && break
  sleep 0.1
done
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
for file in "$work"/corpus/*; do
  cmp -s "$file" "$work/c/OUT/$(basename "$file")" ||
    { echo "archive.sh: $(basename "$file") did not unpack whole in DOSBox" >&2; exit 1; }
done
counts=$(sed -n 's/^end \([0-9]*\).*/\1/p' "$work/y/TIME.TXT" | tr -d '\r')
awk -v bytes="$total" -v counts="$counts" -v cycles="$Cycles" 'BEGIN {
  seconds = counts / 1193182
  printf "unpacking in DOSBox at cycles=fixed %d: %d bytes in %.2f s of emulated time, %.1f KB/s (diskette 45 KB/s, target 90 KB/s)\n",
         cycles, bytes, seconds, bytes / 1024 / seconds }'
