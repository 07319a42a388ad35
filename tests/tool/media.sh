#!/bin/bash
# The example product shipped beyond diskettes: built as a folder (with its ZIP) and as a CD-ROM
# image, installed from C:\DOWNLOAD\ and from D:\ with every file byte for byte its source, and
# a folder that lacks a file ends in the error box that names it, with no diskette prompt, as a
# failed installation; [diskettes] name names the folder and the image, and a later build knows
# them. With --dosbox the same runs happen in DOSBox.
# Usage: media.sh SETUP86 SOURCE_DIR [--dosbox]
set -u
setup86="$1"; source_dir="$2"; command=run
[ "${3:-}" = --dosbox ] && command=dosbox
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
q="'"
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
example="$source_dir/examples/pinball"
keys="Enter Enter Enter Enter Enter"
cp -r "$example" "$work/folder"; cp -r "$example" "$work/cdrom"
sed -i 's/^format = .*/format = "folder"/' "$work/folder/product.toml"
sed -i 's/^format = .*/format = "cdrom"/' "$work/cdrom/product.toml"
"$setup86" build "$work/folder/product.toml" --out "$work/dist" > "$work/build.txt" 2>&1 || {
  cat "$work/build.txt"; exit 1; }
"$setup86" build "$work/cdrom/product.toml" --out "$work/cd" > /dev/null 2>&1 || exit 1
# What the example installs, as its sources hold it.
installed() {
  local c="$1"
  for f in PINBALL.BAT PINBALL.CFG README.TXT; do cmp -s "$example/game/$f" "$c/PINBALL/$f" || return 1; done
  for f in NEBULA.SND TRACKS.LST; do cmp -s "$example/music/$f" "$c/PINBALL/MUSIC/$f" || return 1; done
  cmp -s "$example/TABLES.DAT" "$c/PINBALL/TABLES.DAT"
}

if [ $command = run ]; then
  check "build writes the folder and its ZIP, and names them" \
    '[ -f "$work/dist/product/INSTALL.EXE" ] && [ -f "$work/dist/PRODUCT.ZIP" ] && grep -q "one folder" "$work/build.txt" && grep -q "^PRODUCT" "$work/dist/MANIFEST.TXT"'
  mkdir -p "$work/unzipped"
  unzip -q "$work/dist/PRODUCT.ZIP" -d "$work/unzipped"
  check "the ZIP unpacks to exactly the folder's files" 'diff -r "$work/dist/product" "$work/unzipped" > /dev/null'
  check "the ZIP keeps DOS time stamps" \
    '[ "$(unzip -l "$work/dist/PRODUCT.ZIP" | grep -c "[0-9]-[0-9]")" -ge 4 ]'
  check "the CD-ROM image holds the same files under level 1 names" \
    '[ "$(xorriso -indev "$work/cd/PRODUCT.ISO" -ls / 2>/dev/null | tr -d "\047" | sort | tr "\n" " ")" = "INSTALL.EXE MUSIC.EXE PINBALL.EXE TABLES.DAT UNINSTAL.EXE " ]'
  check "the CD-ROM image carries the product's label" \
    'xorriso -indev "$work/cd/PRODUCT.ISO" -pvd_info 2>/dev/null | grep -q "Volume Id *: PINBALL"'

  # Names beyond ASCII and of DOS's punctuation: the ZIP carries them in code page 437, the
  # CD-ROM image's own names (not only Rock Ridge's) are the DOS names, or the name is refused.
  mkdir -p "$work/names"; echo tables > "$work/names/TÄBLES.DAT"; echo ab > "$work/names/A-B.TXT"
  printf '[product]\ntitle = "N"\ndirectory = %s\n[[file]]\nname = "A-B.TXT"\n' "'C:\\N'" \
    > "$work/names/cd.toml"
  { cat "$work/names/cd.toml"; printf '[[file]]\nname = "TÄBLES.DAT"\n'; } > "$work/names/all.toml"
  { cat "$work/names/all.toml"; printf '[diskettes]\nformat = "folder"\n'; } > "$work/names/zip.toml"
  printf '[diskettes]\nformat = "cdrom"\n' | tee -a "$work/names/cd.toml" >> "$work/names/all.toml"
  "$setup86" check "$work/names/zip.toml" > "$work/names/check.txt" 2>&1
  check "check warns that a name beyond ASCII fails in DOSBox, and says the name to write" \
    'grep -q "zip.toml:7:10: warning: the name \"TÄBLES.DAT\" holds \"Ä\", beyond ASCII: .*DOSBox.* as TABLES.DAT" "$work/names/check.txt"'
  "$setup86" build "$work/names/zip.toml" --out "$work/names/zip" > "$work/names/zip.txt" 2>&1
  check "the ZIP names TÄBLES.DAT in code page 437, and build lists it readably" \
    'LC_ALL=C grep -q $'"'"'T\x8eBLES\.DAT'"'"' "$work/names/zip/PRODUCT.ZIP" && ! grep -q "TÄBLES" "$work/names/zip/PRODUCT.ZIP" && grep -q " TÄBLES.DAT" "$work/names/zip.txt"'
  "$setup86" build "$work/names/all.toml" --out "$work/names/refused" > "$work/names/refused.txt" 2>&1
  code=$?
  check "a CD-ROM refuses a name beyond ASCII, and build makes nothing" \
    '[ $code -eq 202 ] && grep -q "all.toml:7:10: \"TÄBLES.DAT\" cannot stand on a CD-ROM, whose names are ASCII: name it TABLES.DAT" "$work/names/refused.txt" && [ ! -e "$work/names/refused" ]'
  "$setup86" build "$work/names/cd.toml" --out "$work/names/cd" > /dev/null 2>&1
  check "the CD-ROM image names A-B.TXT as DOS does" \
    'xorriso -read_fs ecma119 -indev "$work/names/cd/PRODUCT.ISO" -ls / 2>/dev/null | grep -qx "${q}A-B.TXT${q}"'

  # A build that fails half-way (here xorriso) leaves no outputs, and an earlier build as it was.
  mkdir -p "$work/bin"; printf '#!/bin/sh\nexit 1\n' > "$work/bin/xorriso"; chmod +x "$work/bin/xorriso"
  before=$(cd "$work/names/cd" && find . -type f -exec md5sum {} + | sort)
  PATH="$work/bin:$PATH" "$setup86" build "$work/names/cd.toml" --out "$work/names/new" > /dev/null 2>&1
  code=$?
  PATH="$work/bin:$PATH" "$setup86" build "$work/names/cd.toml" --out "$work/names/cd" > /dev/null 2>&1
  check "a failed build leaves no MANIFEST.TXT, product/ or image, nor a folder of its own" \
    '[ $code -eq 202 ] && [ ! -e "$work/names/new" ] && [ $? -eq 0 ]'
  check "and leaves an earlier build's folder as it was" \
    '[ "$before" = "$(cd "$work/names/cd" && find . -type f -exec md5sum {} + | sort)" ] && [ -z "$(ls -d "$work/names/cd"/setup86-* 2>/dev/null)" ]'
fi

# From a folder copied onto the hard disk.
mkdir -p "$work/c/DOWNLOAD"; cp "$work/dist/product/"* "$work/c/DOWNLOAD/"
"$setup86" $command --drive C="$work/c" --program 'C:\DOWNLOAD\INSTALL.EXE' --keys "$keys" \
  --screens "$work/s1" > "$work/out1" 2>&1
code=$?
check "$command from C:\\DOWNLOAD\\ installs every file byte for byte" \
  '[ $code -eq 0 ] && installed "$work/c"'
check "$command from C:\\DOWNLOAD\\ asks for no diskette" '! grep -rq "Disk" "$work/s1"'

# From a CD-ROM image on drive D.
mkdir -p "$work/c2"
"$setup86" $command --drive C="$work/c2" --cdrom D="$work/cd/PRODUCT.ISO" --program 'D:\INSTALL.EXE' \
  --keys "$keys" --screens "$work/s2" > "$work/out2" 2>&1
code=$?
check "$command from a CD-ROM in D: installs every file byte for byte" '[ $code -eq 0 ] && installed "$work/c2"'
check "$command from a CD-ROM names D: as the source" 'grep -q "from D: to" "$work/s2/002.txt"'

# A folder that lacks a file: the error box, no prompt, a failed installation.
mkdir -p "$work/c3/DOWNLOAD"; cp "$work/dist/product/"* "$work/c3/DOWNLOAD/"
rm "$work/c3/DOWNLOAD/TABLES.DAT"
"$setup86" $command --drive C="$work/c3" --program 'C:\DOWNLOAD\INSTALL.EXE' --keys "$keys" \
  --screens "$work/s3" > "$work/out3" 2>&1
code=$?
check "a missing file in the folder is an error box that names it and the folder" \
  'grep -rq "Error - TABLES.DAT not found in C:\\\\DOWNLOAD\\\\" "$work/s3"'
check "and the installation ends as failed (212), with no diskette prompt" \
  '[ $code -eq 212 ] && ! grep -rq "Place Disk\|Insert disk" "$work/s3"'
if [ $command = run ]; then
  printf 'name = "PINBALL"\n' >> "$work/folder/product.toml"
  printf 'name = "PINBALL"\n' >> "$work/cdrom/product.toml"
  "$setup86" build "$work/folder/product.toml" --out "$work/dist" > "$work/named.txt" 2>&1
  check "a named build replaces the earlier one with its folder and ZIP" \
    '[ -f "$work/dist/PINBALL/INSTALL.EXE" ] && [ -f "$work/dist/PINBALL.ZIP" ] && [ ! -e "$work/dist/product" ] && [ ! -e "$work/dist/PRODUCT.ZIP" ] && grep -q "^  PINBALL (PINBALL.ZIP):" "$work/named.txt" && grep -q "^PRODUCT PINBALL" "$work/dist/MANIFEST.TXT"'
  "$setup86" build "$work/folder/product.toml" --out "$work/dist" > "$work/named.txt" 2>&1
  check "and a build after it knows them as its own" '[ $? -eq 0 ] && [ -f "$work/dist/PINBALL.ZIP" ]'
  "$setup86" build "$work/cdrom/product.toml" --out "$work/cd" > /dev/null 2>&1
  check "a named CD-ROM image" '[ -f "$work/cd/PINBALL.ISO" ] && [ ! -e "$work/cd/PRODUCT.ISO" ]'
fi
exit $failed
