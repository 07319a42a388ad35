#!/bin/bash
# setup86 check, build, show and split on a product of 720K diskettes with a file larger than
# a diskette: the diskettes are full, the manifest's CRC-32s are right, the images carry the
# label, an archive entry's folder is packed, and the installer of the built folders installs
# the sources byte for byte; show prints the layout block, and check refuses a product that
# overflows it.
# Usage: build.sh SETUP86
set -u
setup86="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
mkdir -p "$work/src/files" "$work/c"
head -c 1000000 /dev/urandom > "$work/src/files/tables.dat"
head -c 40000 /dev/urandom > "$work/src/PINBALL.EXE"
printf 'Have fun.\r\n' > "$work/src/README.TXT"
mkdir -p "$work/src/manual/EXTRA"
printf 'The manual.\r\n' > "$work/src/manual/MANUAL.TXT"
head -c 20000 /dev/urandom > "$work/src/manual/EXTRA/PICTURES.DAT"
cat > "$work/src/pinball.toml" <<'PRODUCT'
[product]
title = "ACME PINBALL 2.0"
directory = 'C:\PINBALL'
[[file]]
name = "PINBALL.EXE"
[[file]]
name = "TABLES.DAT"
source = "files/tables.dat"
subdirectory = "TABLES"
question = "Install the tables?"
[[file]]
name = "README.TXT"
[[file]]
name = "MANUAL.EXE"
source = "manual"
kind = "archive"
subdirectory = "DOC"
[diskettes]
format = "720K"
label = "PINBALL"
PRODUCT
"$setup86" check "$work/src/pinball.toml" > "$work/check" 2>&1
check "check passes" '[ $? -eq 0 ] && grep -q "on 2 diskettes of 720K" "$work/check"'
cached=$(ls "$work/cache/setup86/archives")
check "check leaves the packed archive folder in the cache" '[ "$(echo "$cached" | wc -w)" = 1 ]'
# A mark behind the cached archive shows whether build packs the folder again.
printf 'CACHED' >> "$work/cache/setup86/archives/$cached"
"$setup86" build "$work/src/pinball.toml" --out "$work/out" > "$work/build.cached" 2>&1
check "build after check takes the folder's archive from the cache" \
  '[ "$(tail -c 6 "$work/out/disk2/MANUAL.EXE" 2>/dev/null || tail -c 6 "$work/out/disk1/MANUAL.EXE")" = CACHED ]'
rm -rf "$work/cache"
# SETUP86_KEEP keeps the tool's temporary folders to look at, but never adds one to the outputs.
mkdir -p "$work/kept"
SETUP86_KEEP=1 TMPDIR="$work/kept" "$setup86" build "$work/src/pinball.toml" --out "$work/out" \
  > "$work/build" 2>&1
check "build makes two diskettes" '[ -d "$work/out/disk2" ] && [ ! -e "$work/out/disk3" ]'
check "and leaves no folder of its own among them" '! ls -d "$work/out"/setup86-* 2>/dev/null'
check "diskette 1: the program, the first file, the descriptor and part 1" \
  '[ "$(ls "$work/out/disk1" | tr "\n" " ")" = "INSTALL.EXE PINBALL.EXE TABLES.P01 TABLES.SI " ]'
check "diskette 1 is full" 'mdir -i "$work/out/DISK1.IMG" :: | grep -q " 0 bytes free"'
check "the image lists diskette 1's files under its label, each diskette its own" \
  'mdir -i "$work/out/DISK1.IMG" :: | grep -q "Volume in drive : is PINBALL 1" &&
   mdir -i "$work/out/DISK2.IMG" :: | grep -q "Volume in drive : is PINBALL 2" &&
   mdir -i "$work/out/DISK1.IMG" :: | grep -q "^TABLES   P01"'
serial() { mdir -i "$1" :: | sed -n 's/^ Volume Serial Number is //p'; }
check "each diskette has its own serial number" \
  '[ -n "$(serial "$work/out/DISK1.IMG")" ] &&
   [ "$(serial "$work/out/DISK1.IMG")" != "$(serial "$work/out/DISK2.IMG")" ]'
crc() { gzip -c < "$1" | tail -c 8 | head -c 4 | od -An -tx4 | tr -d ' ' | tr a-f A-F; }
check "the manifest gives each file's size and CRC-32" \
  'grep -q "TABLES.P02 .* $(stat -c %s "$work/out/disk2/TABLES.P02")  $(crc "$work/out/disk2/TABLES.P02")" "$work/out/MANIFEST.TXT"'
installed() {
  cmp -s "$1/PINBALL/TABLES/TABLES.DAT" "$work/src/files/tables.dat" &&
  cmp -s "$1/PINBALL/PINBALL.EXE" "$work/src/PINBALL.EXE" &&
  cmp -s "$1/PINBALL/README.TXT" "$work/src/README.TXT" &&
  cmp -s "$1/PINBALL/DOC/MANUAL.TXT" "$work/src/manual/MANUAL.TXT" &&
  cmp -s "$1/PINBALL/DOC/EXTRA/PICTURES.DAT" "$work/src/manual/EXTRA/PICTURES.DAT" &&
  [ ! -e "$1/PINBALL/DOC/MANUAL.EXE" ]
}
keys="Enter Enter disk=0 disk=2 Enter Enter"
# What each way of running it is given: the diskette folders, or the images.
for way in run:disk1,disk2 run:DISK1.IMG,DISK2.IMG dosbox:disk1,disk2; do
  runner=${way%%:*}; disks=""
  for disk in $(echo "${way#*:}" | tr , ' '); do disks="${disks:+$disks,}$work/out/$disk"; done
  rm -rf "$work/c"; mkdir -p "$work/c"
  "$setup86" "$runner" --disks "A=$disks" --drive "C=$work/c" --keys "$keys" > /dev/null 2>&1
  check "setup86 $runner from ${way#*:} installs the sources byte for byte" 'installed "$work/c"'
done
needed=$(sed -n 's/.*, \([0-9]*\) bytes needed on the target/\1/p' "$work/build")
rm -rf "$work/c"; mkdir -p "$work/c"
# The installer measures the space once it has made C:\PINBALL, its TABLES and its DOC, a cluster
# of 512 bytes each.
"$setup86" run --disks "A=$work/out/disk1,$work/out/disk2" --drive "C=$work/c" \
  --free "C=$((needed + 3 * 512))" --keys "$keys" > /dev/null 2>&1
check "the space build gives as needed holds the installation, the join of the parts too" \
  '[ -n "$needed" ] && installed "$work/c"'
"$setup86" show "$work/out/disk1/INSTALL.EXE" > "$work/shown.toml"
check "show prints the built definition" \
  'grep -q "^title = \"ACME PINBALL 2.0\"" "$work/shown.toml" && grep -q "^name = \"TABLES.SI\"" "$work/shown.toml"'
# The layout block as show prints it: a record for each file of an entry, in the manifest's
# diskette, size and CRC-32, and the joined file's whole size between the descriptor and parts.
record() {  # DISK NAME: the record line a file of that diskette must have
  local file="$work/out/disk$1/$2"
  printf '#   entry %2d  diskette %d  %9d bytes  CRC-32 %s' "$3" "$1" "$(stat -c %s "$file")" "$(crc "$file")"
}
check "show prints the layout block: each file's diskette, size and CRC-32, entry by entry, and which are archives of ours" \
  'grep -qx "# The layout block (written by build): 2 diskettes" "$work/shown.toml" &&
   [ "$(grep "^#   entry" "$work/shown.toml")" = "$(record 1 PINBALL.EXE 1; echo; record 1 TABLES.SI 2; echo
      printf "#   entry  2  joined      %9d bytes  CRC-32 %s" 1000000 "$(crc "$work/src/files/tables.dat")"; echo
      record 1 TABLES.P01 2; echo; record 2 TABLES.P02 2; echo; record 2 README.TXT 3; echo
      record 2 MANUAL.EXE 4; echo "  an archive of ours")" ]'
# The need for each cluster size, 512 bytes to 64 KB: the 8 KB one is what the manifest names,
# and a larger cluster never needs less.
needs=$(sed -n 's/^# needed on the target on clusters of 512 bytes to 64 KB: //p' "$work/shown.toml" | tr -d ,)
manifested=$(sed -n "1s/.* \([0-9]*\) bytes needed on the target.*/\1/p" "$work/out/MANIFEST.TXT")
check "show prints the need on each cluster size, growing with the cluster, 8 KB's as the manifest says" \
  'echo "$needs" | awk -v m="$manifested" "NF != 8 || \$5 != m { exit 1 } { for (i = 2; i <= 8; ++i) if (\$i < \$(i - 1)) exit 1 }"'
# A program from before the needs and the archive marks: its end marker straight behind the
# records (731 bytes after the start marker's).
cp "$work/out/disk1/INSTALL.EXE" "$work/old.exe"
start=$(grep -obUaP "\x08INSTLAY1" "$work/old.exe" | cut -d: -f1)
printf '\010INSTLAY2' | dd of="$work/old.exe" bs=1 seek=$((start + 731)) conv=notrunc 2>/dev/null
check "show reads the layout block of a program from before the needs, as needing space_needed" \
  '"$setup86" show "$work/old.exe" > "$work/old.toml" &&
   [ "$(grep -c "^#   entry" "$work/old.toml")" = 7 ] && ! grep -q "an archive of ours" "$work/old.toml" &&
   grep -qx "# needed on the target: space_needed, on clusters of any size" "$work/old.toml"'
# A program from before the uninstaller: its end marker straight behind the needs (763 bytes
# after the start marker's), and what follows it not read as the uninstaller's entry.
cp "$work/out/disk1/INSTALL.EXE" "$work/old.exe"
printf '\010INSTLAY2' | dd of="$work/old.exe" bs=1 seek=$((start + 763)) conv=notrunc 2>/dev/null
printf '\001' | dd of="$work/old.exe" bs=1 seek=$((start + 794)) conv=notrunc 2>/dev/null
check "show reads the layout block of a program from before the uninstaller, as having none" \
  '"$setup86" show "$work/old.exe" > "$work/old.toml" &&
   [ "$(grep -c "^#   entry" "$work/old.toml")" = 7 ] && grep -q "an archive of ours" "$work/old.toml" &&
   ! grep -q "UNINSTAL\|^\[uninstall\]\|^id = " "$work/old.toml"'
check "a raw definition has no layout block to show" \
  '"$setup86" show "$work/shown.toml" | grep -qv "layout block"'
{ printf '[product]\ntitle = "P"\ndirectory = '"'C:\\P'"'\n[diskettes]\nformat = "720K"\n'
  for n in $(seq 10 29); do printf '[[file]]\nname = "T%s.DAT"\nsource = "files/tables.dat"\n' "$n"; done
} > "$work/src/many.toml"
"$setup86" check "$work/src/many.toml" > "$work/many" 2>&1
check "check refuses a product whose layout overflows the block" \
  '[ $? -eq 202 ] && grep -q "many.toml: the layout needs [0-9]* records and INSTALL.EXE.s layout block holds 72" "$work/many"'
"$setup86" build "$work/src/pinball.toml" --out "$work/src" > /dev/null 2>&1
check "build never writes into the product's own folder" '[ $? -eq 202 ] && [ ! -e "$work/src/disk1" ]'
printf 'The manual, again.\r\n' > "$work/src/manual/MANUAL.TXT"
"$setup86" build "$work/src/pinball.toml" --out "$work/out" > /dev/null 2>&1
check "build replaces an earlier build" '[ $? -eq 0 ] && [ -e "$work/out/DISK2.IMG" ]'
check "a folder whose content changed is packed again" \
  '[ "$(ls "$work/cache/setup86/archives" | wc -l)" = 2 ]'
mkdir -p "$work/bad/manual"
printf 'x' > "$work/bad/manual/read me.txt"
printf '[product]\ntitle = "P"\ndirectory = '"'C:\\P'"'\n[[file]]\nname = "MANUAL.EXE"\nsource = "manual"\nkind = "archive"\n' > "$work/bad/p.toml"
"$setup86" check "$work/bad/p.toml" > "$work/check" 2>&1
check "an archive folder that cannot be packed is an error at its source" \
  '[ $? -eq 202 ] && grep -q "p.toml:6:10: .*read me.txt" "$work/check"'
# A file or folder named like a DOS device would be lost on DOS (CON.CFG never appears, AUX.DAT
# waits on the serial port): check, build and pack refuse it, naming it.
for case in con.cfg:con.cfg AUX/DATA.TXT:AUX Doc/lpt9:lpt9 'clock$:clock$'; do
  named=${case%%:*}; part=${case#*:}
  rm -rf "$work/dev"; mkdir -p "$work/dev/manual/$(dirname "$named")"
  printf 'x' > "$work/dev/manual/$named"
  printf '[product]\ntitle = "P"\ndirectory = '"'C:\\P'"'\n[[file]]\nname = "MANUAL.EXE"\nsource = "manual"\nkind = "archive"\n' > "$work/dev/p.toml"
  "$setup86" check "$work/dev/p.toml" > "$work/dev/check" 2>&1; check_rc=$?
  "$setup86" build "$work/dev/p.toml" --out "$work/dev/out" > "$work/dev/build" 2>&1; build_rc=$?
  "$setup86" pack "$work/dev/manual" "$work/dev/M.EXE" > "$work/dev/pack" 2>&1; pack_rc=$?
  check "check, build and pack refuse $named in an archive folder" \
    '[ $check_rc -eq 202 ] && [ $build_rc -eq 202 ] && [ $pack_rc -ne 0 ] && [ ! -e "$work/dev/M.EXE" ] &&
     ( for out in check build pack; do grep -qF "\"$part\" is the name of a DOS device" "$work/dev/$out" || exit 1; done )'
done
mkdir -p "$work/real/c"
cp "$(dirname "$setup86")/SIMCHILD.EXE" "$work/real/HELLO.EXE"
printf '[product]\ntitle = "P"\ndirectory = '"'C:\\P'"'\n[[file]]\nname = "HELLO.EXE"\nkind = "execute"\n' > "$work/real/p.toml"
"$setup86" build "$work/real/p.toml" --out "$work/real/out" > /dev/null 2>&1
"$setup86" run --disks "A=$work/real/out/disk1" --drive "C=$work/real/c" --keys "Enter Enter Enter" \
  > /dev/null 2> "$work/real/stderr"
check "a real DOS program as a child: the simulated PC says setup86 dosbox runs it" \
  'grep -qF "A:\\HELLO.EXE is a real DOS program, which the simulated PC cannot run" "$work/real/stderr" &&
   grep -qF "setup86 dosbox runs it" "$work/real/stderr"'
# The program that --program names on a mapped drive brings its own definition; without one
# anywhere the built-in product runs, and the run says so.
mkdir -p "$work/c2/DOWNLOAD"
cp "$work/out/disk1/INSTALL.EXE" "$work/c2/DOWNLOAD/INSTALL.EXE"
"$setup86" run --drive "C=$work/c2" --program 'C:\DOWNLOAD\INSTALL.EXE' --keys 'Esc Enter' \
  --screens "$work/c2s" > /dev/null 2> "$work/c2.err"
check "--program on a mapped drive runs that program's definition" \
  'grep -q "ACME PINBALL 2.0" "$work/c2s/001.txt" && [ ! -s "$work/c2.err" ]'
rm "$work/c2/DOWNLOAD/INSTALL.EXE"
"$setup86" run --drive "C=$work/c2" --program 'C:\DOWNLOAD\INSTALL.EXE' --keys 'Esc Enter' \
  --screens "$work/c2s" > /dev/null 2> "$work/c2.err"
check "without an INSTALL.EXE the built-in product runs, said on standard error" \
  'grep -q "VELMORAN" "$work/c2s/001.txt" &&
   grep -qF "no INSTALL.EXE at --program C:\DOWNLOAD\INSTALL.EXE nor on a first diskette: the built-in demo product runs" "$work/c2.err"'
mkdir -p "$work/split"
"$setup86" split "$work/src/files/tables.dat" --size 400000 --out "$work/split" > /dev/null
check "split makes three parts and a descriptor" \
  '[ "$(ls "$work/split" | tr "\n" " ")" = "TABLES.P01 TABLES.P02 TABLES.P03 TABLES.SI " ] &&
   cat "$work/split"/TABLES.P0? | cmp -s - "$work/src/files/tables.dat" &&
   sed -n 2p "$work/split/TABLES.SI" | grep -q "^TABLES.DAT"'
if [ $failed -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit $failed
