#!/bin/bash
# Runs the real INSTALL.EXE in DOSBox, headless: an installation of two self-extracting
# archives (scripted children carried out by SIMCHILD.EXE) and a copied file, the target typed
# ahead by TYPEKEYS.EXE. Checks what the archives unpacked, that their question was answered
# Y through the console hook, and that the archives were erased.
# Usage: smoke.sh BUILD_DIR
set -u
build="$1"
source "$(dirname "$0")/dosbox_checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/a" "$work/c" "$work/src"
child() { printf '#!sim-child\n%b' "$2" | cat "$build/SIMCHILD.EXE" - > "$work/src/$1"; }
child ONE.EXE 'say Unpacking one\\r\\n\nmake ONE.DAT 5000\nsay Overwrite (Y/N)? \nask ANSWER.TXT\n'
child TWO.EXE 'putc ..........\nmake TWO.DAT 70000\nout \\r\\ndone\n'
child DONE.EXE 'make C:\\\\DONE 1\n'
printf 'read me\r\n' > "$work/src/README.TXT"
cat > "$work/src/product.toml" <<'PRODUCT'
[product]
title = "SMOKE TEST"
directory = 'C:\SMOKE'
[[file]]
name = "ONE.EXE"
kind = "archive"
[[file]]
name = "TWO.EXE"
subdirectory = "SUB"
kind = "archive"
[[file]]
name = "README.TXT"
[[file]]
name = "DONE.EXE"
kind = "archive"
PRODUCT
"$build/setup86" build "$work/src/product.toml" --out "$work/out" >/dev/null || exit 1
cp "$work/out/disk1/"* "$work/a/"
cp "$build/TYPEKEYS.EXE" "$work/a/"
cat > "$work/dosbox.conf" <<CONF
[cpu]
cycles=max
[autoexec]
mount c $work/c
mount a $work/a -t floppy
a:
TYPEKEYS.EXE !
INSTALL.EXE
CONF
run_dosbox "$work/dosbox.conf" "$work/c/DONE"
check "the installation reached its last archive" '[ -e "$work/c/DONE" ]'
check "ONE.EXE unpacked ONE.DAT" '[ "$(stat -c %s "$work/c/SMOKE/ONE.DAT" 2>/dev/null)" = 5000 ]'
check "TWO.EXE unpacked into SUB" '[ "$(stat -c %s "$work/c/SMOKE/SUB/TWO.DAT" 2>/dev/null)" = 70000 ]'
check "the archive's question was answered Y" '[ "$(cat "$work/c/SMOKE/ANSWER.TXT" 2>/dev/null)" = Y ]'
check "the archives were erased" '[ ! -e "$work/c/SMOKE/ONE.EXE" ] && [ ! -e "$work/c/SMOKE/SUB/TWO.EXE" ]'
check "README.TXT was copied" '[ "$(cat "$work/c/SMOKE/README.TXT" 2>/dev/null)" = "$(printf "read me\r")" ]'
check_no_dosbox_fault "$work/dosbox.log"
finish
