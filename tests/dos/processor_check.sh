#!/bin/bash
# The first instructions of our DOS programs: the build's check finds every instruction that an
# 8086 cannot run before MachineChecked (and passes the real images), and in DOSBox a DOS older
# than 3.0 gets one line and exit code 211 from INSTALL.EXE, SFX.EXE and UNINSTAL.EXE, in the
# product's language from an INSTALL.EXE that build made. (DOSBox emulates no processor before
# the 386: the processor branch is proved by the decoding check alone.)
# Usage: processor_check.sh BUILD_DIR SOURCE_DIR
set -u
build="$1"; source_dir="$2"
source "$(dirname "$0")/dosbox_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check_start() { "$source_dir/cmake/dos_build.sh" check_start "$1" "$2" 2>"$work/why"; }

for image in dos/install.elf sfx/install.elf uninstal/install.elf simchild/install.elf s86drv/install.elf; do
  check "$image starts with 8086 code" 'check_start "$build/$image" "$image"'
done

# A start of its own: the instruction under test, then the check's end. Each must be found and
# named; the clean one (segment and repeat prefixes, plain 8086 code) passes.
start_with() {
  printf '    .code16\n    .text\n    .globl _start, MachineChecked\n_start:\n    %s\nMachineChecked:\n    movzwl %%sp, %%esp\n' "$1" > "$work/t.S"
  g++ -m16 -c "$work/t.S" -o "$work/t.o" && ld -m elf_i386 -Ttext 0 -e _start -o "$work/t.elf" "$work/t.o"
}
while IFS='|' read -r instruction shown; do
  start_with "$instruction" || { echo "FAILED: cannot assemble $instruction"; failed=1; continue; }
  check "refused before the check: $instruction" '! check_start "$work/t.elf" t && grep -q "$shown" "$work/why"'
done <<'CASES'
movzwl %sp, %esp|movzwl
pushfl|pushfl
pushaw|pusha
pushw $0x1234|push
shlw $2, %ax|shl
movw %fs:0, %ax|%fs
addr32 movw (%eax), %ax|67 8b
enterw $4, $0|enter
CASES
start_with 'pushfw; popw %ax; rep movsb; movw %es:0, %ax; shlw %cl, %ax; int $0x21; lretw'
check "plain 8086 code passes" 'check_start "$work/t.elf" t'
printf '    .code16\n    .text\n    .globl _start\n_start:\n    nop\n' > "$work/n.S"
g++ -m16 -c "$work/n.S" -o "$work/n.o" && ld -m elf_i386 -Ttext 0 -e _start -o "$work/n.elf" "$work/n.o"
check "an image without MachineChecked is refused" '! check_start "$work/n.elf" n'

if command -v dosbox >/dev/null; then
  mkdir -p "$work/c" "$work/de"
  cp "$build/INSTALL.EXE" "$build/SFX.EXE" "$build/UNINSTAL.EXE" "$work/c/"
  # An installer built in German says it in German.
  printf '[product]\ntitle = "T"\ndirectory = '"'"'C:\\T'"'"'\n[[file]]\nname = "T.TXT"\n[texts]\nlanguage = "de"\n' \
    > "$work/de/t.toml"
  echo t > "$work/de/T.TXT"
  XDG_CACHE_HOME="$work/cache" "$build/setup86" build "$work/de/t.toml" --out "$work/de/out" >/dev/null &&
    cp "$work/de/out/disk1/INSTALL.EXE" "$work/c/INSTALDE.EXE"
  { echo "@echo off"; for n in 211 210 5 0; do echo "if errorlevel $n goto code$n"; done
    for n in 211 210 5 0; do echo ":code$n"; echo "echo $n > %1"; echo "goto end"; done
    echo ":end"; } | sed 's/$/\r/' > "$work/c/CODE.BAT"
  cat > "$work/dosbox.conf" <<CONF
[cpu]
cycles=max
[autoexec]
mount c $work/c
c:
ver set 2 11
INSTALL.EXE > C:\\INSTALL.TXT
call CODE.BAT C:\\INSTALL.RC
INSTALDE.EXE > C:\\INSTALDE.TXT
call CODE.BAT C:\\INSTALDE.RC
SFX.EXE > C:\\SFX.TXT
call CODE.BAT C:\\SFX.RC
UNINSTAL.EXE > C:\\UNINSTAL.TXT
call CODE.BAT C:\\UNINSTAL.RC
ver set 3 0
SFX.EXE /X > C:\\SFX3.TXT
call CODE.BAT C:\\SFX3.RC
echo done> C:\\DONE
exit
CONF
  run_dosbox "$work/dosbox.conf" "$work/c/DONE"
  for program in INSTALL SFX UNINSTAL; do
    check "$program.EXE under DOS 2.11 says what it needs" \
      '[ "$(cat "$work/c/$program.TXT" 2>/dev/null)" = "$(printf "This program needs DOS 3.0 or later.\r")" ]'
    check "$program.EXE under DOS 2.11 ends with 211" '[ "$(tr -d " \r" < "$work/c/$program.RC" 2>/dev/null)" = 211 ]'
  done
  check "the German INSTALL.EXE under DOS 2.11 says it in German, with 211" \
    '[ "$(cat "$work/c/INSTALDE.TXT" 2>/dev/null)" = "$(printf "Dieses Programm ben\224tigt DOS 3.0 oder neuer.\r")" ] &&
     [ "$(tr -d " \r" < "$work/c/INSTALDE.RC" 2>/dev/null)" = 211 ]'
  check "DOS 3.0 passes the check (SFX.EXE goes on to refuse its option)" \
    '[ "$(tr -d " \r" < "$work/c/SFX3.RC" 2>/dev/null)" = 5 ] && ! grep -q needs "$work/c/SFX3.TXT"'
  check_no_dosbox_fault "$work/dosbox.log"
fi
finish
