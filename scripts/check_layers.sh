#!/bin/bash
# Checks the include lines of src/: every include runs down the layers (platform interface <-
# util <- toolkit <- core <- install, runner, sysfiles, archive, uninstall <- app), the platform
# includes nothing of the program but the shared low pieces, the host's text handling
# (hosttext) stands apart for the simulated PC and the tool alone, no modules (a header and its
# source) include each other in a circle, and no two files of src/ and tools/ share a name. Then the
# folders of the authors' tool (tools/setup86): common <- product <- pack <- layout <- report <-
# run <- dosbox <- scenario <- commands <- main.cpp, each of which may use all of src/ and the
# DOS programs' shared headers (dos/), and whose modules include each other in no circle
# either.
# And every place in the console hook's stack is in the plan of the stack.
set -uo pipefail
cd "$(dirname "$0")/../src"

# The layer of a path below src/; the platform's implementations stand apart.
layer() {
  case "$1" in
    platform/dos/* | platform/sim/*) echo impl ;;
    hosttext/*) echo host ;;
    platform/*) echo 0 ;;
    util/*) echo 1 ;;
    toolkit/*) echo 2 ;;
    core/*) echo 3 ;;
    install/* | runner/* | sysfiles/* | archive/* | uninstall/*) echo 4 ;;
    app/*) echo 5 ;;
    *) echo unknown ;;
  esac
}
# Headers that every layer, the platform among them, may use: they need nothing else.
shared_low='^util/(counted_string|case_folding|dos_device_names)\.h$'

status=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=$(layer "$file")
  while IFS= read -r header; do
    [ -n "$header" ] || continue
    [ -e "$header" ] || continue  # an include beside the file or of another tree
    to=$(layer "$header")
    # The simulated PC's parts act on the whole PC, which holds them; they are left out.
    [[ "$file" == platform/sim/* ]] || echo "${file%.*} ${header%.*}" >>"$edges"
    bad=""
    if [[ "$header" =~ $shared_low ]]; then
      :
    elif [ "$from" = impl ]; then
      [[ "$header" == platform/* ]] || [[ "$file" == platform/sim/* && "$to" = host ]] ||
        bad="the platform includes the program"
    elif [ "$from" = host ]; then
      [ "$to" = host ] || bad="the host's text handling includes the program"
    elif [ "$to" = host ]; then
      bad="portable code includes host-only code"
    elif [ "$to" = impl ]; then
      bad="portable code includes a platform implementation"
    elif [ "$to" = unknown ] || [ "$from" = unknown ]; then
      bad="a folder of no layer"
    elif [ "$to" -gt "$from" ]; then
      bad="the include runs up a layer"
    fi
    if [ -n "$bad" ]; then
      echo "layers: $file includes $header: $bad" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
# A fuzz target (NAME_fuzz.cpp) sits beside the code it fuzzes but is a test of it.
done < <(find . -name '*.h' -o -name '*.cpp' -o -name '*.S' -o -name '*.inc' | grep -v '_fuzz\.cpp$' |
         sed 's|^\./||' | sort)

# Fails, naming each circle, when the modules of the edges file ("FROM TO" a line) include each
# other in one.
no_circle() {
  if ! tsort "$1" >/dev/null 2>"$1.loop"; then
    echo "layers: modules$2 include each other in a circle:" >&2
    sed -e 's/^tsort: .*input contains a loop:$/  a circle:/' -e 's/^tsort: /    /' "$1.loop" >&2
    rm -f "$1.loop"
    return 1
  fi
  rm -f "$1.loop"
}
no_circle "$edges" "" || status=1

# A header and its source share a name; files in two folders do not.
same=$(cd .. && find src tools -name '*.h' -o -name '*.cpp' -o -name '*.S' | grep -v '_fuzz\.cpp$' |
       sed 's/\.[^.\/]*$//' | sort -u | awk -F/ '{print $NF, $0}' | sort |
       awk '$1 == name {print previous; print $2} {name = $1; previous = $2}' | sort -u)
if [ -n "$same" ]; then
  echo "layers: files of the same name in different folders:" >&2
  echo "$same" | sed 's/^/  /' >&2
  status=1
fi

# Every record placed in the console hook's stack is in the plan that proves the places.
unplanned=$(grep -rhoE 'HookStackPlace<[^>]*> [A-Za-z]+Place\b' --include='*.h' --include='*.cpp' . |
            awk '{print $2}' | sort -u | while read -r place; do
              grep -qw "$place" app/hook_stack_plan.cpp || echo "$place"
            done)
if [ -n "$unplanned" ]; then
  echo "layers: places in the console hook's stack that app/hook_stack_plan.cpp does not list:" >&2
  echo "$unplanned" | sed 's/^/  /' >&2
  status=1
fi
[ $status -eq 0 ] && echo "layers: every include of src/ runs down the layers, in no circle"

# The folders of the authors' tool, lowest first.
cd ../tools/setup86
tool_folder() {
  case "$1" in
    dos/*) echo 0 ;;
    common/*) echo 1 ;;
    product/*) echo 2 ;;
    pack/*) echo 3 ;;
    layout/*) echo 4 ;;
    report/*) echo 5 ;;
    run/*) echo 6 ;;
    dosbox/*) echo 7 ;;
    scenario/*) echo 8 ;;
    commands/*) echo 9 ;;
    main.cpp) echo 10 ;;
    *) echo unknown ;;
  esac
}
tool_status=0
: >"$edges"
while IFS= read -r file; do
  from=$(tool_folder "$file")
  while IFS= read -r header; do
    [ -n "$header" ] || continue
    [ -e "$header" ] || continue  # a header of src/, or one beside the file
    echo "${file%.*} ${header%.*}" >>"$edges"
    to=$(tool_folder "$header")
    bad=""
    if [ "$to" = unknown ] || [ "$from" = unknown ]; then
      bad="a folder outside the order"
    elif [ "$from" = 0 ] && [[ "$header" != dos/* ]]; then
      bad="a DOS program includes the host tool"
    elif [ "$to" -gt "$from" ]; then
      bad="the include runs up the folders"
    fi
    if [ -n "$bad" ]; then
      echo "layers: tools/setup86/$file includes $header: $bad" >&2
      tool_status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -name '*.h' -o -name '*.cpp' | grep -v '_fuzz\.cpp$' | sed 's|^\./||' | sort)
no_circle "$edges" " of tools/setup86" || tool_status=1
[ $tool_status -eq 0 ] && echo "layers: every include of tools/setup86 runs down its folders, in no circle"
[ $tool_status -eq 0 ] || status=1
exit $status
