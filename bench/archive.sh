#!/bin/bash
# Prints the figures of our self-extracting archives on two corpora of real files:
# - the bench corpus, a mix of large files (the project's DOS programs and README, licence
#   texts, host binaries, a font and locale data), and the many-small-files corpus (about 140
#   C and C++ headers of 10 to 15 KB from the development packages the build needs, our DOS
#   programs, two host programs and already-compressed files), from files the machine has;
# - for each, the packed size by setup86 pack (one stream of the headers and the files, each
#   with the filter and model that pack it smallest, 32 KB dictionary) against gzip -9 and xz -9e of each file alone and
#   gzip -9 of all in one tar (targets: the bench corpus at most 0.80 of gzip -9 of each file,
#   the small files at most 0.90); for the bench corpus also LZMA with the larger dictionaries a
#   far-memory window would allow and deflate by libdeflate at level 12, each file alone;
#   and against LZMA in a 7z archive with the same 32 KB window (7z a -mx=9 -m0=lzma:d=32k, solid,
#   its filters on), the best packer given the decoder's memory;
# - the size of SFX.EXE;
# - the unpacking rate of the real SFX.EXE in DOSBox at cycles=fixed 8000 (a slow 386) in the
#   emulated machine's own time (TIMERUN.EXE reads the timer chip), against 45 KB/s, the read
#   rate of a 1.44 MB diskette, and the 133 KB/s target (what a diskette's packed bytes give at
#   the bench corpus's ratio): the whole bench corpus, then its text, its x86 programs and its
#   data apart, and the small files; the unpacked files are checked against the corpus;
# - the memory SFX.EXE needs against what a child gets while the installer runs.
# - the same sizes on a game-like corpus (bench/game_corpus.py: uncompressed bitmaps made from
#   the icon theme's images, 16-bit and 8-bit PCM sound, with our DOS programs and two texts);
# Needs the Debian packages dosbox, gzip, xz-utils, 7zip (or p7zip-full), python3 and
# adwaita-icon-theme; runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target install_exe dos_programs setup86 archive_ratio -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
Cycles=8000
sevenzip=$(command -v 7zz || command -v 7z) || { echo "archive.sh: needs 7z (Debian's 7zip)" >&2; exit 1; }

n=0
text=(); code=(); data=(); small=()
Take() {  # LIST KIND FILE...: the files of one kind that the machine has, into the list
  local -n list="$1"; local kind="$2"; shift 2
  local file name
  for file in "$@"; do
    [ -f "$file" ] || continue
    n=$((n + 1))
    name="$work/corpus/$(printf 'FILE%03d.DAT' $n)"
    cp -L "$file" "$name"
    list+=("$name")
    [ "$kind" = small ] || printf '  %-5s %-58s %9d bytes\n' "$kind" "$file" "$(stat -L -c %s "$file")"
  done
}
mkdir -p "$work/corpus"
Take text text README.md /usr/share/common-licenses/GPL-3 /usr/share/common-licenses/Apache-2.0
Take code code build/INSTALL.EXE build/SFX.EXE build/S86DRV.EXE build/SIMCHILD.EXE /usr/bin/make \
     /usr/lib/x86_64-linux-gnu/libz.so.1
Take data data /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf /usr/lib/locale/C.utf8/LC_CTYPE \
     /usr/share/zoneinfo/Europe/London
In() { local folder="$1"; shift; Take small small "${@/#/$folder/}"; }
In /usr/include/CLI Formatter.hpp
In /usr/include/arpa nameser.h telnet.h
In /usr/include/asm-generic siginfo.h
In /usr/include/c++/12 array bit concepts condition_variable span spanstream system_error \
   version
In /usr/include/c++/12/backward auto_ptr.h
In /usr/include/c++/12/bits atomic_futex.h atomic_timed_wait.h atomic_wait.h cpp_type_traits.h \
   enable_special_members.h forward_list.tcc fs_fwd.h fs_ops.h node_handle.h ostream.tcc \
   range_access.h refwrap.h regex_automaton.h regex_constants.h regex_scanner.tcc stl_numeric.h \
   stl_stack.h uniform_int_dist.h
In /usr/include/c++/12/debug bitset safe_local_iterator.h
In /usr/include/c++/12/experimental/bits fs_dir.h fs_ops.h net.h simd_converter.h
In /usr/include/c++/12/experimental functional type_traits
In /usr/include/c++/12/ext functional
In /usr/include/c++/12/ext/pb_ds/detail/bin_search_tree_ bin_search_tree_.hpp
In /usr/include/c++/12/ext/pb_ds/detail container_base_dispatch.hpp
In /usr/include/c++/12/ext/pb_ds/detail/hash_fn ranged_hash_fn.hpp ranged_probe_fn.hpp
In /usr/include/c++/12/ext/pb_ds/detail/list_update_map_ lu_map_.hpp
In /usr/include/c++/12/ext/pb_ds/detail/pat_trie_ insert_join_fn_imps.hpp
In /usr/include/c++/12/ext/pb_ds tag_and_trait.hpp trie_policy.hpp
In /usr/include/c++/12/parallel base.h find.h for_each_selectors.h multiway_mergesort.h \
   partition.h set_operations.h settings.h
In /usr/include/c++/12/pstl glue_numeric_impl.h
In /usr/include/c++/12/tr1 complex gamma.tcc legendre_function.tcc poly_laguerre.tcc \
   riemann_zeta.tcc tuple
In /usr/include ctype.h dirent.h libdeflate.h menu.h nss.h resolv.h signal.h tic.h time.h
In /usr/include/gtest gtest-death-test.h gtest-spi.h gtest_pred_impl.h
In /usr/include/gtest/internal gtest-death-test-internal.h
In /usr/include/linux can.h capability.h coff.h dm-ioctl.h dm-log-userspace.h elf.h fd.h fs.h \
   gfs2_ondisk.h hyperv.h i2o-dev.h if.h in.h ip_vs.h keyboard.h media.h netlink.h nfc.h \
   nitro_enclaves.h pfkeyv2.h rds.h snmp.h tcp.h tee.h tipc_config.h vbox_vmmdev_types.h \
   virtio_gpu.h virtio_net.h xfrm.h
In /usr/include/linux/usb cdc.h functionfs.h
In /usr/include/misc xilinx_sdfec.h
In /usr/include/mtd mtd-abi.h
In /usr/include/netinet icmp6.h ip_icmp.h tcp.h
In /usr/include/nettle gcm.h
In /usr/include/rdma mlx5-abi.h mlx5_user_ioctl_cmds.h rdma_netlink.h
In /usr/include/scsi sg.h
In /usr/include/sound snd_sst_tokens.h
In /usr/include/toml++/impl date_time.h formatter.inl parse_result.h parser.h path.inl \
   print_to_stream.inl
In /usr/include/x86_64-linux-gnu/asm kvm.h unistd_32.h
In /usr/include/x86_64-linux-gnu/bits fcntl-linux.h floatn-common.h mathcalls.h socket.h \
   unistd.h wchar2.h
In /usr/include/x86_64-linux-gnu/bits/platform x86.h
In /usr/include/x86_64-linux-gnu/sys mount.h mtio.h socket.h stat.h
In /usr/include/xen gntdev.h
Take small small build/INSTALL.EXE build/SFX.EXE build/S86DRV.EXE /usr/bin/gzip /usr/bin/xz \
     /usr/share/doc/dosbox/NEWS.gz /usr/share/doc/dosbox/README.gz /usr/share/doc/dosbox/changelog.gz \
     /usr/share/doc/gzip/NEWS.gz /usr/share/doc/gzip/changelog.Debian.gz \
     /usr/share/doc/libtomlplusplus-dev/docs/images/banner.png
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
sfx=$(stat -c %s build/SFX.EXE)
echo "SFX.EXE: $sfx bytes (target: at most 12800)"

# The sizes of the files given packed by setup86 pack and the reference tools.
Sizes() {
  local what="$1" target="$2"; shift 2
  rm -rf "$work/in"; mkdir -p "$work/in"; cp "$@" "$work/in/"
  build/setup86 pack "$work/in" "$work/P.EXE" >/dev/null
  local packed=$(( $(stat -c %s "$work/P.EXE") - sfx )) gzip_each=0 xz_each=0 file total
  local layout="one stream"
  for file in "$@"; do
    gzip_each=$((gzip_each + $(gzip -9 -c "$file" | wc -c)))
    xz_each=$((xz_each + $(xz -9e -c "$file" | wc -c)))
  done
  local gzip_tar
  gzip_tar=$(tar -C "$work/in" -cf - . | gzip -9 -c | wc -c)
  total=$(cat "$@" | wc -c)
  "$sevenzip" a -mx=9 -m0=lzma:d=32k -ms=on "$work/P.7z" "$work/in/" >/dev/null
  local sevenzip_size
  sevenzip_size=$(stat -c %s "$work/P.7z")
  rm -f "$work/P.7z"
  local goal=""
  [ "$target" = - ] || goal=" (target: at most $target)"
  echo "$what: $# files, $total bytes"
  echo "  7z a -mx=9 -m0=lzma:d=32k (solid, filters on): $sevenzip_size bytes; setup86 pack $(ratio "$packed" "$sevenzip_size") x that (bound: at most 1)"
  echo "  setup86 pack ($layout, headers included): $packed bytes, $(ratio "$packed" "$gzip_each") x gzip -9 of each file$goal, $(ratio "$packed" "$xz_each") x xz -9e of each file, $(ratio "$packed" "$gzip_tar") x gzip -9 of the tar"
  echo "  gzip -9 of each file $gzip_each bytes, xz -9e of each file $xz_each, gzip -9 of the tar $gzip_tar"
  if [ "$what" = "bench corpus" ]; then
    build/bench/archive_ratio "$@" | while read -r method bytes; do
      echo "  $method, each file alone, data only: $bytes bytes, $(ratio "$bytes" "$gzip_each") x gzip -9"
    done
  fi
}
Sizes "bench corpus" 0.80 "${text[@]}" "${code[@]}" "${data[@]}"
Sizes "many small files" 0.90 "${small[@]}"
# The game-like corpus: bitmaps and PCM sound made by bench/game_corpus.py, our DOS programs, a
# host program and two texts.
mkdir -p "$work/game"
python3 bench/game_corpus.py "$work/game" | sed 's/^/  /'
game=("$work"/game/*)
for file in build/INSTALL.EXE build/SFX.EXE build/S86DRV.EXE build/SIMCHILD.EXE build/MEMPROBE.EXE \
            build/TIMERUN.EXE /usr/bin/make /usr/share/common-licenses/GPL-3 \
            /usr/share/common-licenses/Apache-2.0; do
  n=$((n + 1)); cp -L "$file" "$work/corpus/$(printf 'FILE%03d.DAT' $n)"; game+=("$work/corpus/$(printf 'FILE%03d.DAT' $n)")
done
Sizes "game-like corpus" - "${game[@]}"

# Runs DOSBox on the autoexec lines until the file $1 appears or five minutes have passed.
RunDosbox() {
  local until="$1"; shift
  { echo "[cpu]"; echo "core=normal"; echo "cycles=fixed $Cycles"; echo "[autoexec]"
    printf '%s\n' "$@"; } > "$work/dosbox.conf"
  dosbox -conf "$work/dosbox.conf" >"$work/dosbox.log" 2>&1 &
  local pid=$!
  for _ in $(seq 3000); do
    [ -e "$until" ] && break
    sleep 0.1
  done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  [ -e "$until" ] || { echo "archive.sh: DOSBox did not get as far as $(basename "$until")" >&2; exit 1; }
}

# The unpacking in DOSBox of the files given, packed into one archive, timed by TIMERUN.EXE;
# the files must come out whole. Prints the unpacking rate.
Unpack() {
  local what="$1"; shift
  rm -rf "$work/c" "$work/y" "$work/in"; mkdir -p "$work/c/OUT" "$work/y" "$work/in"
  cp "$@" "$work/in/"
  build/setup86 pack "$work/in" "$work/c/P.EXE" >/dev/null
  cp build/TIMERUN.EXE "$work/y/"
  RunDosbox "$work/c/DONE" "mount c $work/c" "mount y $work/y" "c:" "cd OUT" \
            "Y:\\TIMERUN.EXE C:\\P.EXE > NUL" "echo done > C:\\DONE" "exit"
  local file bytes=0
  for file in "$@"; do
    cmp -s "$file" "$work/c/OUT/$(basename "$file")" ||
      { echo "archive.sh: $(basename "$file") did not unpack whole in DOSBox" >&2; exit 1; }
    bytes=$((bytes + $(stat -c %s "$file")))
  done
  local counts
  counts=$(sed -n 's/^end \([0-9]*\).*/\1/p' "$work/y/TIME.TXT" | tr -d '\r')
  awk -v what="$what" -v bytes="$bytes" -v counts="$counts" -v cycles="$Cycles" 'BEGIN {
    seconds = counts / 1193182
    printf "unpacking %s in DOSBox at cycles=fixed %d: %d bytes in %.2f s of emulated time, %.1f KB/s (diskette 45 KB/s, target 133 KB/s)\n",
           what, cycles, bytes, seconds, bytes / 1024 / seconds }'
}

Unpack "the whole bench corpus" "${text[@]}" "${code[@]}" "${data[@]}"
Unpack "its text" "${text[@]}"
Unpack "its x86 programs" "${code[@]}"
Unpack "its data" "${data[@]}"
Unpack "the many small files" "${small[@]}"

# Memory: what SFX.EXE needs (its load image, the least memory its header asks for and the
# program segment prefix) against the largest block a child gets while the installer runs
# (MEMPROBE.EXE as the installer's archive, DONE.EXE after it marks the end).
header() { od -An -tu2 -j "$1" -N2 build/SFX.EXE | tr -d ' '; }
last=$(header 2); pages=$(header 4); paragraphs=$(header 8); minimum=$(header 10)
image=$(( pages * 512 - (last == 0 ? 0 : 512 - last) - paragraphs * 16 ))
needs=$(( 256 + image + minimum * 16 ))
rm -rf "$work/a" "$work/c" "$work/y"; mkdir -p "$work/a" "$work/c" "$work/y"
cp build/MEMPROBE.EXE "$work/a/"
cp build/TYPEKEYS.EXE "$work/y/"
printf '#!sim-child\nmake C:\\DONE 1\n' | cat build/SIMCHILD.EXE - > "$work/a/DONE.EXE"
printf '[product]\ntitle = "PROBE"\ndirectory = "C:\\\\PROBE"\n[[file]]\nname = "MEMPROBE.EXE"\nkind = "archive"\n[[file]]\nname = "DONE.EXE"\nkind = "archive"\n' > "$work/a/probe.toml"
build/setup86 build "$work/a/probe.toml" --out "$work/probe" >/dev/null
cp "$work/probe/disk1/INSTALL.EXE" "$work/a/"
RunDosbox "$work/c/DONE" "mount c $work/c" "mount a $work/a -t floppy" "mount y $work/y" "c:" \
          "Y:\\TYPEKEYS.EXE !" "A:\\INSTALL.EXE"
child=$(tr -d '\r\n' < "$work/c/PROBE/FREE.TXT")
echo "memory: SFX.EXE needs $needs bytes (program segment prefix 256, image $image, data and stack $((minimum * 16))); a child of the installer gets $child bytes"
