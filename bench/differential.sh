#!/bin/bash
# The differential sweep: products and key scripts made from a seed (names, sizes, diskette
# formats and counts, free space at the edge of the need, cluster sizes, system files), each
# built with setup86 build, installed on the simulated PC (setup86 run) and in DOSBox (setup86
# dosbox); the screens, the exit codes, the event logs and the files left on drive C must be the
# same. Prints each case that differs with its differences and the count run; exits 1 on any.
# Usage: differential.sh [--seed N] [--cases N] [--keep DIR] SETUP86
#   --seed N   the first case's seed (default: the time); case k has seed N+k
#   --cases N  how many cases (default 20)
#   --keep DIR keeps each case's product, runs and differences in DIR/case-SEED
# A drive image of DOSBox has 512-byte clusters and so has drive C of the simulated PC here
# when the free space is below one of DOSBox's steps of free space (1,040,384 bytes), so that
# the edge is the same on both; above it DOSBox's drive never fills and the free space is left
# as it is.
set -u
seed=$(date +%s); cases=20; keep=""
while [ $# -gt 1 ]; do
  case "$1" in
    --seed) seed="$2"; shift 2 ;;
    --cases) cases="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 1 ]; then
  sed -n 's/^# Usage: /usage: /p; s/^#   /  /p' "$0" >&2
  exit 2
fi
setup86=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=770472000  # the built files' time, whatever the day

# pick A B: a number from A to B, from the case's own random sequence.
pick() { echo $(( $1 + RANDOM % ($2 - $1 + 1) )); }
# name LENGTH: a DOS name of up to LENGTH letters and digits, never a device's.
name() {
  local letters=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ text n
  text=${letters:$((RANDOM % 26)):1}
  for _ in $(seq 2 "$(pick 1 "$1")"); do text="$text${letters:$((RANDOM % 37)):1}"; done
  case "$text" in CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9]) text="X${text:0:$(($1 - 1))}" ;; esac
  echo "$text"
}
# size: a file size from nothing to more than a diskette holds.
size() {
  case $(pick 0 5) in
    0) echo 0 ;;
    1) pick 1 600 ;;
    2|3) pick 1 60000 ;;
    *) echo $(( $(pick 60 1600) * 1000 + $(pick 0 999) )) ;;
  esac
}

# make DIR: a product, its sources and the user's drive C in DIR; writes DIR/product.toml.
make() {
  local dir="$1" formats=(360K 360K 720K 1.2M 1.44M) files n subdir names=" "
  mkdir -p "$dir/src" "$dir/c"
  {
    echo "[product]"
    echo "title = \"CASE $(name 8)\""
    if [ "$(pick 0 3)" -eq 0 ]; then
      local parent
      parent=$(name 8)
      echo "directory = 'C:\\$parent\\$(name 8)'"
      if [ "$(pick 0 1)" -eq 0 ]; then mkdir "$dir/c/$parent"; else touch "$dir/parent-missing"; fi
    else
      echo "directory = 'C:\\$(name 8)'"
    fi
    files=$(pick 1 4)
    for n in $(seq "$files"); do
      local file
      file=$(name 8); [ "$(pick 0 1)" -eq 1 ] && file="$file.$(name 3)"
      while [[ "$names" == *" $file "* ]]; do file="F$n$file"; file=${file:0:8}; done
      names="$names$file "
      echo "[[file]]"
      if [ "$(pick 0 3)" -eq 0 ]; then
        # An archive that build packs from a folder of a few files.
        mkdir -p "$dir/src/$n"
        for m in $(seq "$(pick 1 3)"); do
          yes "$dir $file $m" | head -c "$(pick 0 40000)" > "$dir/src/$n/$(name 8).$m"
        done
        echo "name = \"$(name 8).EXE\""
        echo "kind = \"archive\""
      else
        yes "$dir $file $n" | head -c "$(size)" > "$dir/src/$n"
        echo "name = \"$file\""
      fi
      echo "source = \"src/$n\""
      if [ "$(pick 0 3)" -eq 0 ]; then
        subdir=$(name 8); echo "subdirectory = \"$subdir\""
      fi
    done
    if [ "$(pick 0 2)" -eq 0 ]; then
      echo "[config_sys]"
      echo "lines = ['DEVICE=¿P00\\$(name 8).SYS']"
      echo "files_minimum = $(pick 0 40)"
      echo "buffers_minimum = $(pick 0 30)"
      echo "[autoexec_bat]"
      echo "lines = ['CALL ¿P00\\START.BAT']"
      echo "add_to_path = $([ "$(pick 0 1)" -eq 0 ] && echo true || echo false)"
      if [ "$(pick 0 1)" -eq 0 ]; then
        printf 'FILES=%d\r\nBUFFERS=%d,%d\r\nDEVICE=C:\\DOS\\HIMEM.SYS\r\n' \
          "$(pick 8 50)" "$(pick 5 40)" "$(pick 0 8)" > "$dir/c/CONFIG.SYS"
        printf '@ECHO OFF\r\nPATH C:\\DOS;C:\\%s\r\nPROMPT $P$G\r\n' "$(name 8)" \
          > "$dir/c/AUTOEXEC.BAT"
      fi
    fi
    echo "[diskettes]"
    echo "format = \"${formats[$(pick 0 4)]}\""
  } > "$dir/product.toml"
}

# compare DIR: runs the built product of DIR on both and writes the differences to DIR/diff.
compare() {
  local dir="$1" disks needed diskettes free="" keys way options
  "$setup86" build "$dir/product.toml" --out "$dir/out" > "$dir/build.txt" 2> "$dir/build.err" ||
    { echo "setup86 build failed: $(head -3 "$dir/build.err")" > "$dir/diff"; return; }
  disks=$(ls -d "$dir/out"/disk* | sort -V | paste -sd, -)
  diskettes=$(ls -d "$dir/out"/disk* | wc -l)
  needed=$(sed -n 's/.*, \([0-9]*\) bytes needed on the target/\1/p' "$dir/build.txt")
  # Free space at the edge of the need and the directories: a few clusters either side. Not
  # where the target's parent is missing: DOSBox's drive image then loses clusters to the
  # MKDIR that fails for want of the parent, which DOS refuses without taking any.
  if [ "$(pick 0 2)" -gt 0 ] && [ $((needed + 8 * 512)) -lt 1000000 ] &&
    [ ! -e "$dir/parent-missing" ]; then
    free=$(( (needed / 512 + $(pick -4 6)) * 512 ))
    [ "$free" -lt 512 ] && free=512
  fi
  keys="Enter"
  for k in $(seq 2 "$diskettes"); do keys="$keys disk=0 disk=$k"; done
  keys="$keys Enter Enter Enter Enter Enter 'n' Enter"
  echo "$keys" > "$dir/keys"
  for way in run dosbox; do
    rm -rf "$dir/$way"; mkdir -p "$dir/$way"; cp -r "$dir/c" "$dir/$way/c"
    options=()
    if [ -n "$free" ]; then
      options=(--free "C=$free")
      [ "$way" = run ] && options+=(--cluster C=512)
    fi
    "$setup86" "$way" --disks "A=$disks" --drive "C=$dir/$way/c" --keys-file "$dir/keys" \
      --screens "$dir/$way/screens" --log "$dir/$way/log" "${options[@]}" \
      > /dev/null 2> "$dir/$way/stderr"
    echo "exit $?" > "$dir/$way/exit"
    (cd "$dir/$way/c" && find . -type d | sort && find . -type f -exec md5sum {} + | sort -k2) \
      > "$dir/$way/files"
  done
  # DOSBox shows the host the diskette changes and the end alone; after the restart it is gone,
  # with no last screen.
  grep -E '^(disk [0-9]+|restart|exit [0-9]+|script used up)$' "$dir/run/log" > "$dir/run/events"
  if grep -qx restart "$dir/dosbox/log"; then
    rm -f "$dir/run/screens"/final.* "$dir/dosbox/screens"/final.*
  fi
  {
    diff "$dir/run/exit" "$dir/dosbox/exit"
    diff -u "$dir/run/events" "$dir/dosbox/log"
    diff -u "$dir/run/files" "$dir/dosbox/files"
    diff -ru "$dir/run/screens" "$dir/dosbox/screens"
  } > "$dir/diff" 2>&1
}

differing=0
for k in $(seq 0 $((cases - 1))); do
  case_seed=$((seed + k))
  RANDOM=$case_seed
  dir="$work/case-$case_seed"
  make "$dir"
  compare "$dir"
  if [ -s "$dir/diff" ]; then
    differing=$((differing + 1))
    echo "DIFFERS case $case_seed ($(grep -c '^\[\[file\]\]' "$dir/product.toml") files," \
      "$(ls -d "$dir/out"/disk* 2> /dev/null | wc -l) diskettes):"
    head -40 "$dir/diff" | sed 's/^/  /'
  fi
  [ -n "$keep" ] && mkdir -p "$keep" && rm -rf "$keep/case-$case_seed" && cp -r "$dir" "$keep/"
done
echo "$cases cases run from seed $seed, $differing with a difference"
[ "$differing" -eq 0 ]
