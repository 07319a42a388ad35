#!/bin/bash
# setup86 never touches what it did not make: for each case, a folder of the author's own files
# (with a link, a run bit and an odd name) before and after a command, compared entry by entry
# with each file's bytes, mode and link. With --dosbox, also a DOSBox run on a drive of less
# free space than one of DOSBox's steps, which goes through a FAT image of the folder.
# Usage: authors_files.sh SETUP86 [--dosbox]
set -u
setup86=$(realpath "$1"); dosbox="${2:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0; passed=0

# Every entry below a folder: its path, type, mode, link target, and a file's MD5.
snapshot() {
  (cd "$1" && find . -printf '%p %y %m %l\n' | sort | while read -r path type mode link; do
     sum=""; [ "$type" = f ] && sum=$(md5sum < "$path" | cut -c1-32)
     echo "$path $type $mode $link $sum"
   done)
}
# check NAME EXPECTED_EXIT TEXT FOLDER COMMAND...: the command exits so, says TEXT, and leaves
# FOLDER as it was.
check() {
  local name="$1" code="$2" text="$3" folder="$4"; shift 4
  local before after output actual
  before=$(snapshot "$folder")
  output=$("$@" 2>&1); actual=$?
  after=$(snapshot "$folder")
  if [ "$actual" != "$code" ] || [[ "$output" != *"$text"* ]] || [ "$before" != "$after" ]; then
    echo "FAIL $name: exit $actual, output:"; printf '%s\n' "$output" | head -5
    diff <(echo "$before") <(echo "$after") | head -10
    failed=$((failed + 1))
  else
    echo "ok   $name"; passed=$((passed + 1))
  fi
}

mkdir -p src/game outside
echo hi > src/HELLO.TXT
echo a > src/game/A.TXT
echo b > src/game/B.TXT
echo secret > outside/SECRET.TXT
cat > src/prod.toml <<'TOML'
[product]
title = "TINY"
directory = 'C:\TINY'
[[file]]
name = "HELLO.TXT"
[[file]]
name = "GAME.EXE"
source = "game"
kind = "archive"
TOML
# The author's own things, of the kinds a build folder may hold beside a build.
own() {
  mkdir -p "$1/diskette-photos"
  echo photo > "$1/diskette-photos/front.jpg"
  printf '@echo off\r\n' > "$1/DISKCOPY.BAT"
  echo sums > "$1/disk budget.ods"
  printf '#!/bin/sh\n' > "$1/run.sh"; chmod 755 "$1/run.sh"
  ln -s ../outside/SECRET.TXT "$1/secret-link"
  echo trail > "$1/trail."
}

# A folder that merely holds a MANIFEST.TXT is no earlier build.
mkdir -p notbuild; own notbuild; echo "my own manifest" > notbuild/MANIFEST.TXT
check "a folder no build made is refused" 202 "is neither empty nor an earlier build's folder" \
  notbuild "$setup86" build src/prod.toml --out notbuild

# An earlier build with the author's things beside it: only the build's own are replaced.
"$setup86" build src/prod.toml --out dist > /dev/null || { echo "FAIL: first build"; exit 1; }
mkdir -p mine; own mine; cp -a mine/. dist/
before=$(snapshot mine)
output=$("$setup86" build src/prod.toml --out dist 2>&1); actual=$?
rm -rf dist-own; mkdir dist-own
for entry in mine/* mine/trail.; do cp -a "dist/${entry#mine/}" dist-own/; done
if [ $actual -eq 0 ] && [ "$before" = "$(snapshot dist-own)" ] && [ -f dist/DISK1.IMG ]; then
  echo "ok   a rebuild leaves the author's files beside it"; passed=$((passed + 1))
else
  echo "FAIL a rebuild: exit $actual: $output"; diff <(echo "$before") <(snapshot dist-own)
  failed=$((failed + 1))
fi
echo mine > dist/disk1/MINE.TXT
check "a file of the author's in a diskette folder stops the rebuild" 202 \
  "disk1/MINE.TXT is not a file the earlier build made" . "$setup86" build src/prod.toml --out dist
rm dist/disk1/MINE.TXT

check "--out inside an archive's folder is refused" 202 "lies inside the archive folder" src \
  "$setup86" build src/prod.toml --out src/game/dist
check "pack's output inside its own folder is refused" 202 "which the next pack would pack" src \
  "$setup86" pack src/game src/game/X.EXE

mkdir -p linked/DATA linked-away
echo d > linked/DATA/F.TXT
ln -s ../outside linked-away/AWAY
check "pack refuses a link to a folder outside" 202 "links to a folder outside the archive's folder" \
  . "$setup86" pack linked-away AWAY.EXE
ln -s DATA linked/ALIAS
"$setup86" pack linked LINKED.EXE > /dev/null &&
  listing=$("$setup86" pack --list LINKED.EXE)
if [[ "$listing" == *"ALIAS\\F.TXT"* && "$listing" == *"DATA\\F.TXT"* ]]; then
  echo "ok   pack follows a link that stays inside"; passed=$((passed + 1))
else
  echo "FAIL pack of a link inside: $listing"; failed=$((failed + 1))
fi

if [ "$dosbox" = --dosbox ]; then
  # Below one free-space step the drive is a FAT image of the folder; afterwards only what DOS
  # made goes back, and the author's link, run bit and odd name stay as they were.
  mkdir -p c; own c
  before=$(snapshot c)
  output=$("$setup86" dosbox --disks A=dist/disk1 --drive C=c --free C=200000 \
           --keys "Enter Enter Enter" 2>&1); actual=$?
  after=$(snapshot c | grep -v '^\./TINY')
  if [ $actual -eq 0 ] && [ "$before" = "$after" ] && cmp -s c/TINY/HELLO.TXT src/HELLO.TXT &&
     [ "$(cat outside/SECRET.TXT)" = secret ]; then
    echo "ok   a DOSBox run on a small drive leaves the author's files as they were"
    passed=$((passed + 1))
  else
    echo "FAIL the DOSBox run: exit $actual: $output"; diff <(echo "$before") <(echo "$after")
    ls -la c c/TINY 2>&1 | head; failed=$((failed + 1))
  fi
fi
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
