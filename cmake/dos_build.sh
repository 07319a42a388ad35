#!/bin/bash
# Builds the portable sources with the flags of the real-mode DOS build.
#   dos_build.sh guard OUT_DIR SRC_DIR SOURCE...
#     checks that the portable code needs nothing but the platform interface and our own
#     memory functions, includes only allocation-free standard headers, has no global
#     constructors and no x87 instructions;
#   dos_build.sh exe OUT_DIR SRC_DIR MKEXE OUTPUT.EXE SOURCE...
#     links the portable code (with the program's entry) and src/platform/dos into INSTALL.EXE;
#   dos_build.sh program OUT_DIR SRC_DIR MKEXE OUTPUT.EXE SOURCE...
#     links a small DOS program of its own sources (defining ProgramMain) with our start-up and
#     memory functions;
#   dos_build.sh check_start IMAGE.ELF NAME
#     checks that IMAGE runs only 8086 instructions up to its processor check (every image that
#     exe and program link is checked so).
set -u
mode="$1"; out="$2"; include="$3"; shift 3
if [ "$mode" = exe ] || [ "$mode" = program ]; then mkexe="$1"; exe="$2"; shift 2; fi
if [ "$mode" != check_start ]; then
  mkdir -p "$out"
  rm -f "$out"/*.o "$out"/*.ci
fi
# Size flags: arguments in registers (the assembly entry points keep the stack convention
# through ASM_LINKAGE), no frame pointer, a stack aligned to 4 bytes only (the 386 needs no
# more), compare chains instead of jump tables in the data segment; in the programs also
# link-time optimisation over the whole program.
flags=(-std=c++20 -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -nostdlib
       -fno-pie -fno-pic -fno-asynchronous-unwind-tables -fno-threadsafe-statics
       -fno-tree-loop-distribute-patterns -fno-inline-functions-called-once -ffunction-sections
       -fdata-sections -mregparm=3 -fomit-frame-pointer -mpreferred-stack-boundary=2 -fno-jump-tables
       -Wall -Wextra -Werror -I"$include" -I"$include/..")
# INSTALL.EXE is held to 48 KB, and its time goes to DOS and the diskettes: size before speed
# there (-Oz; a function pops its own stack arguments, once instead of after every call; and
# without the passes that cost more code than they saved, measured one by one: registers saved
# around calls, functions inlined in part, branches turned into conditional moves, code hoisted
# into common places or out of loops, forward propagation, bit-wise constant propagation, and
# what static variables are known across functions; and data aligned only as the types need,
# not arrays to 32 bytes for vector moves that a 386 does not have). The programs keep -Os, for
# the archive decoder's speed.
[ "$mode" = exe ] && flags=("${flags[@]/#-Os/-Oz}" -mrtd -fno-caller-saves -fno-partial-inlining
                            -fno-if-conversion -fno-code-hoisting -fno-tree-loop-im
                            -fno-forward-propagate -fno-tree-bit-ccp -fno-ipa-reference
                            -malign-data=abi)

# A 386 or 386SX without a maths coprocessor cannot run x87 instructions: the code of an object
# or image may hold none. Lists the ones found, each under its function.
no_x87() {
  local found
  found=$(objdump -d -C --no-show-raw-insn -m i8086 "$1" |
          awk -F'\t' '/^[0-9a-f]+ <.*>:$/ { function_name = substr($0, index($0, "<")); next }
                      NF >= 2 { split($2, word, " ")
                                if (word[1] ~ /^f/ && word[1] != "fs") print function_name "  " $2 }')
  if [ -n "$found" ]; then
    echo "$2: x87 instructions, which a 386 without a maths coprocessor cannot run:" >&2
    echo "$found" | head -20 | sed 's/^/  /' >&2
    return 1
  fi
}

# Every PC starts the program: from its entry point (_start) to MachineChecked, where the
# processor and DOS check is passed, only instructions that an 8086 runs. Rejected are the
# operand- and address-size prefixes (66h, 67h), the FS and GS prefixes (64h, 65h), the 0Fh
# opcodes and the other 80186 opcodes (60h-63h, 68h-6Fh, C0h, C1h, C8h, C9h), after any segment,
# lock or repeat prefix. Lists the instructions found.
only_8086_to_check() {
  local start stop found
  start=$(nm "$1" | awk '$3 == "_start" { print $1 }')
  stop=$(nm "$1" | awk '$3 == "MachineChecked" { print $1 }')
  if [ -z "$start" ] || [ -z "$stop" ]; then
    echo "$2: no _start or MachineChecked to prove the processor check by" >&2
    return 1
  fi
  found=$(objdump -d -m i8086 --start-address=0x"$start" --stop-address=0x"$stop" "$1" |
          awk -F'\t' 'NF >= 3 && $1 ~ /^ *[0-9a-f]+:$/ {
                        n = split($2, byte, " "); i = 1
                        while (i < n && byte[i] ~ /^(26|2e|36|3e|f0|f2|f3)$/) i++
                        if (byte[i] ~ /^(0f|6[0-9a-f]|c[0189])$/) print $1 "  " $2 " " $3 }')
  if [ -n "$found" ]; then
    echo "$2: instructions that an 8086 cannot run before the processor check:" >&2
    echo "$found" | head -20 | sed 's/^/  /' >&2
    return 1
  fi
}

status=0
if [ "$mode" = check_start ]; then
  only_8086_to_check "$out" "$include"
  exit
fi
if [ "$mode" = guard ]; then
  # Only allocation-free standard headers; anything else (<string>, <vector>, <iostream>, an
  # OS header) may compile to nothing undefined yet still needs a hosted library.
  allowed_headers='^(cstdint|cstddef|type_traits|array|utility|limits)$'
  for file in "$@" $(ls "$include"/platform/*.h) $(for s in "$@"; do ls "$(dirname "$s")"/*.h 2>/dev/null; done | sort -u); do
    for header in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file"); do
      if ! [[ "$header" =~ $allowed_headers ]]; then
        echo "freestanding guard: $file includes <$header>, which DOS does not have" >&2
        status=1
      fi
    done
  done
  [ $status -eq 0 ] || exit 1
fi

sources=("$@")
# The whole platform starts the machine before the program's entry; a small program goes there
# straight from the start-up code (plain_start.cpp).
if [ "$mode" = exe ]; then
  for source in "$include"/platform/dos/*.cpp "$include"/platform/dos/*.S; do
    [ "$(basename "$source")" = plain_start.cpp ] || sources+=("$source")
  done
elif [ "$mode" = program ]; then
  sources+=("$include"/platform/dos/start.S "$include"/platform/dos/execute.S
            "$include"/platform/dos/memory.cpp "$include"/platform/dos/plain_start.cpp)
fi
objects=()
for source in "${sources[@]}"; do
  object="$out/$(echo "${source#"$include"/}" | tr '/' '_').o"
  lto=()
  [ "$mode" != guard ] && [[ "$source" == *.cpp ]] && lto=(-flto)
  if ! g++ "${flags[@]}" "${lto[@]}" -c "$source" -o "$object"; then
    echo "$mode: $source does not compile for DOS" >&2
    status=1
  fi
  objects+=("$object")
done
[ $status -eq 0 ] || exit 1

if [ "$mode" = guard ]; then
  ld -m elf_i386 -r -o "$out/portable.o" "${objects[@]}" || exit 1
  # The platform interface's functions.
  undefined=$(nm -u -C "$out/portable.o" | sed 's/^ *U //' |
             grep -Ev '^(platform::|(memcpy|memset|memmove|memcmp)$)')
  if [ -n "$undefined" ]; then
    echo "freestanding guard: the portable code needs symbols that DOS does not have:" >&2
    echo "$undefined" | sed 's/^/  /' >&2
    exit 1
  fi
  no_x87 "$out/portable.o" "freestanding guard" || exit 1
  if objdump -h "$out/portable.o" | grep -Eq '\.(init_array|ctors)'; then
    echo "freestanding guard: the portable code has global constructors:" >&2
    objdump -h "$out/portable.o" | grep -E '\.(init_array|ctors)' >&2
    exit 1
  fi
  echo "freestanding guard: ${#objects[@]} portable sources build for DOS"
  exit 0
fi

# The compiler links, so that the whole program is optimised at once; the linker script lays
# out the image. The call graph with each function's frame comes out beside it.
g++ "${flags[@]}" -flto -fcallgraph-info=su -no-pie -Wl,--build-id=none,-z,noexecstack,--gc-sections \
    -Wl,-T,"$include/platform/dos/install.ld" -o "$out/install.elf" "${objects[@]}" || exit 1
undefined=$(nm -u "$out/install.elf")
if [ -n "$undefined" ]; then
  echo "INSTALL.EXE: undefined symbols:" >&2; echo "$undefined" >&2; exit 1
fi
no_x87 "$out/install.elf" "$(basename "$exe")" || exit 1
only_8086_to_check "$out/install.elf" "$(basename "$exe")" || exit 1
# The stack: the deepest call path from the program's start, and room for the interrupts, the
# BIOS and DOS calls and the assembly routines that use it too.
StackMargin=1024
# The end of INSTALL.EXE (EndProgram) starts again from the top of the stack.
entries=DosProgramStart
[ "$mode" = exe ] && entries="$entries EndProgram"
paths=$("$(dirname "$0")/../bench/stack_usage.sh" "$entries" "$out"/*.ci) || exit 1
echo "$paths" | sort -rn > "$out/stack.txt"
deepest=$(head -1 "$out/stack.txt" | cut -d' ' -f1)
# The console hook runs a child's console requests on a stack of its own (HookStack, as large
# as the program's plan of it makes it; the linker marks its top), which needs the same margin
# over its deepest path; a break seen there ends the program where it stands, so the end's
# deepest path comes on top of it.
if [ "$mode" = exe ]; then
  "$(dirname "$0")/../bench/stack_usage.sh" "HookRequest $entries" "$out"/*.ci |
    grep '^[0-9]* HookRequest ' > "$out/hook_stack.txt" || exit 1
  hookNeed=$(( $(cut -d' ' -f1 "$out/hook_stack.txt") + $(grep '^[0-9]* EndProgram ' "$out/stack.txt" | cut -d' ' -f1) ))
  address() { nm "$out/install.elf" | awk -v name="$1" '$3 == name { print $1 }'; }
  hookSize=$(( 0x$(address HookStackTop) - 0x$(address HookStack) ))
  if [ $((hookNeed + StackMargin)) -gt "$hookSize" ]; then
    echo "$(basename "$exe"): the console hook needs $hookNeed bytes of stack and $StackMargin more, its stack holds $hookSize" >&2
    exit 1
  fi
fi
"$mkexe" "$out/install.elf" "$exe" $((deepest + StackMargin))
