#!/bin/bash
# Compiles every portable source with the flags of the DOS build and checks that the linked
# result needs nothing but the platform interface and our own memory functions, and that it has
# no global constructors.
# Usage: freestanding_guard.sh OUTPUT_DIR INCLUDE_DIR SOURCE...
set -u
out="$1"; include="$2"; shift 2
mkdir -p "$out"
rm -f "$out"/*.o
flags=(-std=c++20 -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -nostdlib
       -fno-pie -fno-pic -fno-asynchronous-unwind-tables -fno-threadsafe-statics
       -Wall -Wextra -Werror -I"$include")
# Only allocation-free standard headers; anything else (<string>, <vector>, <iostream>, an OS
# header) may compile to nothing undefined yet still needs a hosted library.
allowed_headers='^(cstdint|cstddef|type_traits|array|utility|limits)$'
status=0
for file in "$@" $(ls "$include"/platform/*.h) $(for s in "$@"; do ls "$(dirname "$s")"/*.h 2>/dev/null; done | sort -u); do
  for header in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file"); do
    if ! [[ "$header" =~ $allowed_headers ]]; then
      echo "freestanding guard: $file includes <$header>, which DOS does not have" >&2
      status=1
    fi
  done
done
[ $status -eq 0 ] || exit 1
objects=()
for source in "$@"; do
  object="$out/$(echo "${source#"$include"/}" | tr '/' '_').o"
  if ! g++ "${flags[@]}" -c "$source" -o "$object"; then
    echo "freestanding guard: $source does not compile for DOS" >&2
    status=1
  fi
  objects+=("$object")
done
[ $status -eq 0 ] || exit 1
ld -m elf_i386 -r -o "$out/portable.o" "${objects[@]}" || exit 1

undefined=$(nm -u -C "$out/portable.o" | sed 's/^ *U //' |
           grep -Ev '^(platform::|(memcpy|memset|memmove|memcmp)$)')
if [ -n "$undefined" ]; then
  echo "freestanding guard: the portable code needs symbols that DOS does not have:" >&2
  echo "$undefined" | sed 's/^/  /' >&2
  exit 1
fi
if objdump -h "$out/portable.o" | grep -Eq '\.(init_array|ctors)'; then
  echo "freestanding guard: the portable code has global constructors:" >&2
  objdump -h "$out/portable.o" | grep -E '\.(init_array|ctors)' >&2
  exit 1
fi
echo "freestanding guard: ${#objects[@]} portable sources build for DOS"
