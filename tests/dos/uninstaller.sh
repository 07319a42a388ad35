#!/bin/bash
# Runs the real UNINSTAL.EXE in DOSBox, headless, with a product's id in its block: beside no
# record it says so and ends with 212, and beside a damaged one it ends with 212 too, every file
# of the drive as it was. The error box's key is typed ahead by TYPEKEYS.EXE.
# Usage: uninstaller.sh BUILD_DIR
set -u
build="$1"
source "$(dirname "$0")/dosbox_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c/GAME" "$work/c/NONE"
# The id follows the start marker (9 bytes) and the title (31).
at=$(grep -obUaP '\x08INSTUNI1' "$build/UNINSTAL.EXE" | cut -d: -f1)
cp "$build/UNINSTAL.EXE" "$work/c/GAME/UNINSTAL.EXE"
printf '\x04GAME' | dd of="$work/c/GAME/UNINSTAL.EXE" bs=1 seek=$((at + 40)) conv=notrunc 2>/dev/null
cp "$work/c/GAME/UNINSTAL.EXE" "$work/c/NONE/UNINSTAL.EXE"
printf 'SETUP86 RECORD 1\r\nID GAME\r\nTARGET C:\\GAME\r\nDIR C:\\GAME\r\nSYSTEM C:\\CONFIG.SYS\r\nADDED DEVICE=C:\\GAME\\GAME.SYS\r\nEND 00000000\r\n' \
  > "$work/c/GAME/UNINSTAL.REC"
printf 'DEVICE=C:\\GAME\\GAME.SYS\r\n' > "$work/c/CONFIG.SYS"
printf 'driver' > "$work/c/GAME/GAME.SYS"
cp "$build/TYPEKEYS.EXE" "$work/c/"
{ echo "@echo off"; for n in 213 212 0; do echo "if errorlevel $n goto code$n"; done
  for n in 213 212 0; do echo ":code$n"; echo "echo $n > %1"; echo "goto end"; done
  echo ":end"; } | sed 's/$/\r/' > "$work/c/CODE.BAT"
before=$(cd "$work/c" && find . -type f ! -name '*.BAT' -exec md5sum {} + | sort)
cat > "$work/dosbox.conf" <<CONF
[cpu]
cycles=max
[autoexec]
mount c $work/c
c:
TYPEKEYS.EXE !
C:\\NONE\\UNINSTAL.EXE
call CODE.BAT C:\\NONE.RC
TYPEKEYS.EXE !
C:\\GAME\\UNINSTAL.EXE
call CODE.BAT C:\\GAME.RC
echo done> C:\\DONE
exit
CONF
run_dosbox "$work/dosbox.conf" "$work/c/DONE"
check "without a record it ends with 212" '[ "$(tr -d " \r" < "$work/c/NONE.RC" 2>/dev/null)" = 212 ]'
check "with a damaged record it ends with 212" '[ "$(tr -d " \r" < "$work/c/GAME.RC" 2>/dev/null)" = 212 ]'
check "every file is as it was" \
  '[ "$(cd "$work/c" && find . -type f ! -name "*.BAT" ! -name "*.RC" ! -name DONE -exec md5sum {} + | sort)" = "$before" ]'
check_no_dosbox_fault "$work/dosbox.log"
finish
