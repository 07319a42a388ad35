#!/bin/bash
# setup86 run --definition INSTALL.EXE runs the definition the program holds, and the block
# that setup86 build puts into the program changes what it does, and nothing else. Usage: definition_block.sh BUILD_DIR
set -u
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c"
failed=0
title() {  # the title bar of the first screen of the program's definition
  rm -rf "$work/screens"
  "$build/setup86" run --definition "$1" --drive "C=$work/c" --keys "Esc Enter" \
      --screens "$work/screens" >/dev/null 2>&1
  head -1 "$work/screens/001.txt"
}
[[ "$(title "$build/INSTALL.EXE")" == *" VELMORAN V6.5.0 250M "* ]] || { echo "FAILED: stored block"; failed=1; }
printf 'Read me.\r\n' > "$work/README.TXT"
printf '[product]\ntitle = "PATCHED PRODUCT"\ndirectory = "C:\\\\PATCHED"\n[[file]]\nname = "README.TXT"\n' > "$work/patch.toml"
"$build/setup86" build "$work/patch.toml" --out "$work/out" >/dev/null
[[ "$(title "$work/out/disk1/INSTALL.EXE")" == *" PATCHED PRODUCT "* ]] || { echo "FAILED: patched block"; failed=1; }
cmp -s <(head -c 1000 "$build/INSTALL.EXE") <(head -c 1000 "$work/out/disk1/INSTALL.EXE") || { echo "FAILED: code changed"; failed=1; }
printf 'not a program' > "$work/plain.bin"
"$build/setup86" run --definition "$work/plain.bin" --keys Esc 2>"$work/error" >/dev/null
grep -q 'holds no install definition' "$work/error" || { echo "FAILED: no block"; failed=1; }
if [ $failed -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit $failed
