#!/bin/bash
# Ctrl+C (SIGINT) while setup86 works: a scripted run from diskette images and a build that
# packs an archive end with 130 and leave nothing in TMPDIR.
# Usage: stopped_runs.sh SETUP86
set -u
setup86=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir -p tmp src/big c
export TMPDIR="$work/tmp"
failed=0
head -c 8000000 /dev/urandom > src/big/DATA.BIN
echo hi > src/HELLO.TXT
cat > src/prod.toml <<'TOML'
[product]
title = "TINY"
directory = 'C:\TINY'
[[file]]
name = "HELLO.TXT"
TOML
cat > src/big.toml <<'TOML'
[product]
title = "BIG"
directory = 'C:\BIG'
[[file]]
name = "BIG.EXE"
source = "big"
kind = "archive"
TOML
"$setup86" build src/prod.toml --out dist > /dev/null || { echo "FAIL: build"; exit 1; }
# A long typed text keeps the run busy at the target field until it is stopped.
printf "'%s'\n" "$(head -c 3000000 /dev/zero | tr '\0' x)" > keys

# stopped NAME COMMAND...: started, given SIGINT once its temporary folder is there, it ends with
# 130 and TMPDIR is empty again.
stopped() {
  local name="$1"; shift
  "$@" > out.txt 2>&1 &
  local pid=$!
  while [ -z "$(ls tmp)" ] && kill -0 $pid 2>/dev/null; do
    sleep 0.05
  done
  local seen; seen=$(ls tmp)
  sleep 0.2
  kill -INT $pid 2>/dev/null
  wait $pid; local code=$?
  if [ -n "$seen" ] && [ $code -eq 130 ] && [ -z "$(ls tmp)" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: exit $code, left in TMPDIR: $(ls tmp)"; head -3 out.txt
    failed=$((failed + 1))
  fi
  rm -rf tmp/*
}
stopped "a scripted run from images" "$setup86" run --disks A=dist/DISK1.IMG --drive C=c \
  --keys-file keys
stopped "a build that packs" "$setup86" build src/big.toml --out big
[ $failed -eq 0 ]
