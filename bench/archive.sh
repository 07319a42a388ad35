#!/bin/bash
# Prints the figures of our self-extracting archives on a mixed corpus of real files (the
# project's DOS programs and README, licence texts, host binaries, a font and locale data):
# - the packed size by setup86 pack (raw LZMA, 32 KB dictionary) against gzip -9 and xz -9e of
#   the same files, each alone and all in one tar, and against LZMA with the larger
#   dictionaries a far-memory window would allow and deflate by libdeflate at level 12;
# - the size of SFX.EXE;
# - the unpacking rate of the real SFX.EXE in DOSBox at cycles=fixed 8000 (a slow 386) in the
#   emulated machine's own time (TIMERUN.EXE reads the timer chip), against 45 KB/s, the read
#   rate of a 1.44 MB diskette, and the 90 KB/s target: the whole corpus, then its text, its
#   x86 programs and its data apart; the unpacked files are checked against the corpus;
# - the memory SFX.EXE needs against what a child gets while the installer runs.
# Needs the Debian packages dosbox, gzip and xz-utils; runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target install_exe dos_programs setup86 archive_ratio -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
Cycles=8000

mkdir -p "$work/corpus"
n=0
text=(); code=(); data=()
Take() {  # KIND FILE...: the files of one kind that the machine has
  local -n list="$1"; shift
  local kind="${!list}" file name
  for file in "$@"; do
    [ -f "$file" ] || continue
    n=$((n + 1))
    name="$work/corpus/$(printf 'FILE%02d.DAT' $n)"
    cp -L "$file" "$name"
    list+=("$name")
    printf '  %-5s %-58s %9d bytes\n' "$kind" "$file" "$(stat -L -c %s "$file")"
  done
}
Take text README.md /usr/share/common-licenses/GPL-3 /usr/share/common-licenses/Apache-2.0
Take code build/INSTALL.EXE build/SFX.EXE build/S86DRV.EXE build/SIMCHILD.EXE /usr/bin/make \
     /usr/lib/x86_64-linux-gnu/libz.so.1
Take data /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf /usr/lib/locale/C.utf8/LC_CTYPE \
     /usr/share/zoneinfo/Europe/London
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

# Runs DOSBox on the autoexec lines until the file $1 appears or five minutes have passed.
RunDosbox() {
  local until="$1"; shift
  { echo "[cpu]"; echo "core=normal"; echo "cycles=fixed $Cycles"; echo "[autoexec]"
    printf '%s\n' "$@"; } > "$work/dosbox.conf"
  dosbox -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1 &
  local pid=$!
  for _ in $(seq 3000); do
    [ -e "$until" ] && break
    sleep 0.1
  done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  [ -e "$until" ] || { echo "archive.sh: DOSBox did not get as far as $(basename "$until")" >&2; exit 1; }
}

# The unpacking in DOSBox of the files given, packed into one archive, timed by TIMERUN.EXE;
# the files must come out whole. Prints the unpacking rate.
Unpack() {
  local what="$1"; shift
  rm -rf "$work/c" "$work/y" "$work/in"; mkdir -p "$work/c/OUT" "$work/y" "$work/in"
  cp "$@" "$work/in/"
  build/setup86 pack "$work/in" "$work/c/P.EXE" >/dev/null
  cp build/TIMERUN.EXE "$work/y/"
  RunDosbox "$work/c/DONE" "mount c $work/c" "mount y $work/y" "c:" "cd OUT" \
            "Y:\\TIMERUN.EXE C:\\P.EXE > NUL" "echo done > C:\\DONE" "exit"
  local file bytes=0
  for file in "$@"; do
    cmp -s "$file" "$work/c/OUT/$(basename "$file")" ||
      { echo "archive.sh: $(basename "$file") did not unpack whole in DOSBox" >&2; exit 1; }
    bytes=$((bytes + $(stat -c %s "$file")))
  done
  local counts
  counts=$(sed -n 's/^end \([0-9]*\).*/\1/p' "$work/y/TIME.TXT" | tr -d '\r')
  awk -v what="$what" -v bytes="$bytes" -v counts="$counts" -v cycles="$Cycles" 'BEGIN {
    seconds = counts / 1193182
    printf "unpacking %s in DOSBox at cycles=fixed %d: %d bytes in %.2f s of emulated time, %.1f KB/s (diskette 45 KB/s, target 90 KB/s)\n",
           what, cycles, bytes, seconds, bytes / 1024 / seconds }'
}

c=$work/corpus
Unpack "the whole corpus" "$c"/*
Unpack "its text" "${text[@]}"
Unpack "its x86 programs" "${code[@]}"
Unpack "its data" "${data[@]}"

# Memory: what SFX.EXE needs (its load image, the least memory its header asks for and the
# program segment prefix) against the largest block a child gets while the installer runs
# (MEMPROBE.EXE as the installer's archive, DONE.EXE after it marks the end).
header() { od -An -tu2 -j "$1" -N2 build/SFX.EXE | tr -d ' '; }
last=$(header 2); pages=$(header 4); paragraphs=$(header 8); minimum=$(header 10)
image=$(( pages * 512 - (last == 0 ? 0 : 512 - last) - paragraphs * 16 ))
needs=$(( 256 + image + minimum * 16 ))
rm -rf "$work/a" "$work/c" "$work/y"; mkdir -p "$work/a" "$work/c" "$work/y"
cp build/MEMPROBE.EXE "$work/a/"
cp build/TYPEKEYS.EXE "$work/y/"
printf '#!sim-child\nmake C:\\DONE 1\n' | cat build/SIMCHILD.EXE - > "$work/a/DONE.EXE"
printf '[product]\ntitle = "PROBE"\ndirectory = "C:\\\\PROBE"\n[[file]]\nname = "MEMPROBE.EXE"\nkind = "archive"\n[[file]]\nname = "DONE.EXE"\nkind = "archive"\n' > "$work/a/probe.toml"
build/setup86 build "$work/a/probe.toml" --out "$work/probe" >/dev/null
cp "$work/probe/disk1/INSTALL.EXE" "$work/a/"
RunDosbox "$work/c/DONE" "mount c $work/c" "mount a $work/a -t floppy" "mount y $work/y" "c:" \
          "Y:\\TYPEKEYS.EXE !" "A:\\INSTALL.EXE"
child=$(tr -d '\r\n' < "$work/c/PROBE/FREE.TXT")
echo "memory: SFX.EXE needs $needs bytes (program segment prefix 256, image $image, data and stack $((minimum * 16))); a child of the installer gets $child bytes"
