#!/bin/bash
# The real SFX.EXE in DOSBox, headless, on archives packed by setup86: the files come out byte
# for byte with their sub-directories; /L lists and /T tests without writing; an existing file
# is kept when the answer is not Y; a damaged archive ends with exit code 1 and a full diskette
# (a FAT image, which DOSBox fills up) with 2, neither leaving its file behind. The archive is
# one stream, so a kept file is decoded all the same for the file after it; its program goes
# through the call filter, its sound through a delta and its copy of a file is made from that
# file, also where that file is kept. An archive of version 2 unpacks byte for byte too. DOSBox keeps no
# file time or attribute that a program sets, on host folders or images alike: the unit tests
# check those on the simulated PC.
# Usage: archive.sh BUILD_DIR
set -u
build="$1"
source "$(dirname "$0")/dosbox_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in/DOC/API" "$work/big" "$work/c/OUT" "$work/c/KEEP" "$work/c/BAD" "$work/y"
seq 1 20000 | sed 's/$/\r/' > "$work/in/NUMBERS.TXT"
cp "$build/INSTALL.EXE" "$work/in/PROGRAM.EXE"
printf 'calls\r\n' > "$work/in/DOC/API/CALLS.TXT"
: > "$work/in/EMPTY.DAT"
cp "$work/in/NUMBERS.TXT" "$work/in/ZCOPY.TXT"
LC_ALL=C awk 'BEGIN { for (i = 0; i < 20000; i++) { v = int(9000 * sin(i / 9)) + 32768
                                                   printf "%c%c", v % 256, int(v / 256) } }' \
  > "$work/in/SOUND.PCM"
seq 1 80000 > "$work/big/BIG.TXT"
find "$work/in" "$work/big" -type f -exec touch -d "1995-03-04 05:06:08" {} +
"$build/setup86" pack "$work/in" "$work/c/P.EXE" >/dev/null || exit 1
"$build/setup86" pack "$work/big" "$work/c/BIG.EXE" >/dev/null || exit 1
"$build/setup86" pack --format-version 2 "$work/in" "$work/c/P2.EXE" >/dev/null || exit 1
mkdir -p "$work/c/OUT2"
cp "$work/c/P.EXE" "$work/c/BAD.EXE"
at=$(( $(stat -c %s "$work/c/BAD.EXE") - 300 ))
# The byte's bits flipped, so that it changes whatever it was.
byte=$(od -An -tu1 -j "$at" -N1 "$work/c/BAD.EXE" | tr -d ' ')
printf "\\$(printf '%03o' $((255 - byte)))" | dd of="$work/c/BAD.EXE" bs=1 seek="$at" conv=notrunc status=none
printf 'mine\r\n' > "$work/c/KEEP/NUMBERS.TXT"
mformat -C -f 360 -i "$work/b.img" :: || exit 1
cp "$build/TYPEKEYS.EXE" "$work/y/"
# The exit code of the last program, as a file: "if errorlevel N" holds for N and above.
{ echo "@echo off"; for n in 5 4 3 2 1 0; do echo "if errorlevel $n goto code$n"; done
  for n in 5 4 3 2 1 0; do echo ":code$n"; echo "echo $n > %1"; echo "goto end"; done
  echo ":end"; } | sed 's/$/\r/' > "$work/y/CODE.BAT"
cat > "$work/dosbox.conf" <<CONF
[cpu]
cycles=max
[autoexec]
mount c $work/c
mount y $work/y
imgmount b $work/b.img -t floppy
c:
cd \\OUT
C:\\P.EXE > C:\\UNPACK.TXT
call Y:\\CODE.BAT C:\\UNPACK.RC
C:\\P.EXE /L > C:\\LIST.TXT
C:\\P.EXE /T > C:\\TEST.TXT
call Y:\\CODE.BAT C:\\TEST.RC
cd \\OUT2
C:\\P2.EXE > C:\\UNPACK2.TXT
call Y:\\CODE.BAT C:\\UNPACK2.RC
cd \\KEEP
Y:\\TYPEKEYS.EXE n
C:\\P.EXE > C:\\KEEP.TXT
cd \\BAD
C:\\BAD.EXE > C:\\BAD.TXT
call Y:\\CODE.BAT C:\\BAD.RC
b:
C:\\BIG.EXE > C:\\BIG.TXT
call Y:\\CODE.BAT C:\\BIG.RC
c:
echo done> C:\\DONE
exit
CONF
run_dosbox "$work/dosbox.conf" "$work/c/DONE"
code() { tr -d '\r\n ' < "$work/c/$1" 2>/dev/null; }
check "the run reached its end" '[ -e "$work/c/DONE" ]'
check "the archive ended with 0" '[ "$(code UNPACK.RC)" = 0 ]'
check "every file came out byte for byte" 'diff -r "$work/in" "$work/c/OUT" >/dev/null'
check "one line per file" '[ "$(grep -c "^Extracting " "$work/c/UNPACK.TXT")" = 6 ]'
check "an archive of version 2 comes out byte for byte" '[ "$(code UNPACK2.RC)" = 0 ] && diff -r "$work/in" "$work/c/OUT2" >/dev/null'
check "/L lists the files" 'grep -q "  DOC\\\\API\\\\CALLS.TXT" "$work/c/LIST.TXT" && grep -q "bytes in 6 files" "$work/c/LIST.TXT"'
check "/T tests the archive whole" '[ "$(code TEST.RC)" = 0 ] && grep -q "No errors" "$work/c/TEST.TXT"'
list=$("$build/setup86" pack --list "$work/c/P.EXE")
check "the archive holds a filtered program and sound and a copy" 'grep -q "call..  PROGRAM.EXE" <<<"$list" && grep -q "delta2  SOUND.PCM" <<<"$list" && grep -q "copy    ZCOPY.TXT" <<<"$list"'
check "an answer other than Y keeps the file" '[ "$(cat "$work/c/KEEP/NUMBERS.TXT")" = "$(printf "mine\r")" ] && grep -q "Replace it (Y/N)? n" "$work/c/KEEP.TXT"'
check "the copy of a kept file comes out whole, and nothing waits for it after" 'cmp -s "$work/in/NUMBERS.TXT" "$work/c/KEEP/ZCOPY.TXT" && [ ! -e "$work/c/KEEP/~S86COPY.TMP" ]'
check "the file after a kept one comes out whole" 'cmp -s "$work/in/PROGRAM.EXE" "$work/c/KEEP/PROGRAM.EXE"'
check "a damaged archive ends with 1" '[ "$(code BAD.RC)" = 1 ] && grep -q "Damaged archive" "$work/c/BAD.TXT"'
damaged=$(sed -n 's/^Damaged archive: //p' "$work/c/BAD.TXT" | tr -d '\r' | tr '\\' /)
check "the damaged file is named and not left behind" '[ -n "$damaged" ] && [ -f "$work/in/$damaged" ] && [ ! -e "$work/c/BAD/$damaged" ]'
check "a full diskette ends with 2" '[ "$(code BIG.RC)" = 2 ] && grep -q "Disk full: BIG.TXT" "$work/c/BIG.TXT"'
check "no partial file stays on the full diskette" '! mdir -i "$work/b.img" :: 2>/dev/null | grep -q BIG'
check_no_dosbox_fault "$work/dosbox.log"
finish
