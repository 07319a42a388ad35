#!/bin/bash
# The fenced examples marked "sh run" in the README and docs/: each block runs on its own in a
# fresh folder that holds a copy of examples/ (the blocks name it as from the sources' root),
# with setup86 on the PATH, and must succeed command by command.
# Usage: doc_examples.sh SETUP86 SOURCE_DIR
set -u
setup86="$1"; source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$(cd "$(dirname "$setup86")" && pwd):$PATH"
status=0
blocks=0
mkdir -p "$work/blocks"
for document in "$source_dir/README.md" "$source_dir"/docs/*.md; do
  name=${document#"$source_dir/"}
  # Each block as a script of its own, named for the line its fence is on.
  awk -v out="$work/blocks" -v doc="$(basename "$document" .md)" '
    /^```sh run[[:space:]]*$/ { inside = 1; file = sprintf("%s/%s.%d.sh", out, doc, NR); next }
    /^```/ && inside { inside = 0; close(file); next }
    inside { print > file }
  ' "$document"
  for block in "$work"/blocks/"$(basename "$document" .md)".*.sh; do
    [ -e "$block" ] || continue
    blocks=$((blocks + 1))
    line=${block%.sh}; line=${line##*.}
    folder="$work/run-$(basename "$block" .sh)"
    mkdir -p "$folder"
    cp -a "$source_dir/examples" "$folder/examples"
    if (cd "$folder" && bash -e "$block") >"$folder.out" 2>&1; then
      echo "ok    $name:$line"
    else
      echo "FAIL  $name:$line: the example no longer runs; its output:"
      sed 's/^/      /' "$folder.out" | tail -40
      status=1
    fi
  done
done
if [ $blocks -eq 0 ]; then
  echo "no examples marked sh run were found"
  exit 1
fi
exit $status
