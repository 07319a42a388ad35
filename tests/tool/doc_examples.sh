#!/bin/bash
# The fenced examples marked "sh run" in the README and docs/, run as readers may run them: every
# block one after another in one folder, the documents in the order the README names them (a
# reader who follows the tour and then each guide in the sources' root), and each block alone in
# a fresh folder. A folder holds a copy of examples/ (the blocks name it as from the sources'
# root), setup86 is on the PATH, and each block must succeed command by command.
# Usage: doc_examples.sh SETUP86 SOURCE_DIR
set -u
setup86="$1"; source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$(cd "$(dirname "$setup86")" && pwd):$PATH"
status=0
mkdir -p "$work/blocks"

# Runs BLOCK in FOLDER (made with a copy of examples/ when new); says how it went as HOW.
run_block() {  # BLOCK FOLDER HOW
  local block="$1" folder="$2" how="$3"
  [ -d "$folder" ] || { mkdir -p "$folder" && cp -a "$source_dir/examples" "$folder/examples"; }
  if (cd "$folder" && bash -e "$block") > "$work/out" 2>&1; then
    echo "ok    $how"
  else
    echo "FAIL  $how: the example no longer runs; its output:"
    sed 's/^/      /' "$work/out" | tail -40
    status=1
  fi
}

# The README first, then the documents in the order it links them, then any others.
documents=("$source_dir/README.md")
for linked in $(grep -o '](docs/[a-z_]*\.md)' "$source_dir/README.md" | sed 's/^](//; s/)$//') \
              $(cd "$source_dir" && ls docs/*.md); do
  [[ " ${documents[*]} " == *" $source_dir/$linked "* ]] || documents+=("$source_dir/$linked")
done
in_turn=()
for document in "${documents[@]}"; do
  doc=$(basename "$document" .md)
  # Each block as a script of its own, named for the line its fence is on.
  awk -v out="$work/blocks" -v doc="$doc" '
    /^```sh run[[:space:]]*$/ { inside = 1; file = sprintf("%s/%s.%d.sh", out, doc, NR); next }
    /^```/ && inside { inside = 0; close(file); next }
    inside { print > file }
  ' "$document"
  for line in $(find "$work/blocks" -name "$doc.*.sh" | sed 's/.*\.\([0-9]*\)\.sh$/\1/' | sort -n); do
    in_turn+=("${document#"$source_dir/"}:$line")
  done
done
blocks=${#in_turn[@]}
block_file() { local doc=${1%%:*}; echo "$work/blocks/$(basename "$doc" .md).${1##*:}.sh"; }
for block in "${in_turn[@]}"; do
  run_block "$(block_file "$block")" "$work/in-turn" "$block, after those before it"
done
for block in "${in_turn[@]}"; do
  run_block "$(block_file "$block")" "$work/alone-${block//[\/:]/-}" "$block, alone"
done
if [ $blocks -eq 0 ]; then
  echo "no examples marked sh run were found"
  exit 1
fi
exit $status
