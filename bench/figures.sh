#!/bin/bash
# Prints the figures of the real DOS build, in one run:
# - the size of INSTALL.EXE, its code and initialised data, its data segment in memory, and the
#   deepest path of its main stack; the size of SFX.EXE; the size of UNINSTAL.EXE and the memory
#   it takes (its image, data segment and stack, and the program segment prefix); the sizes
#   against their budgets;
# - the conventional memory a child program gets while the installer runs, against what was
#   free before (so what the installer keeps);
# - the time of a whole installation of two full 1.44 MB diskettes against a batch file that
#   gives the same commands, in DOSBox's emulated time at fixed cycles (TIMERUN.EXE reads the
#   timer chip, so the figures do not depend on the host's load), with the installer's fixed
#   waits (the diskette prompt's beep and loops, the end beep, the success pause) apart from its
#   work; and the time the proof after each copy takes (two diskettes of copied files, with and
#   without the layout block).
# The figures are printed as they come and written, with the date and the commit they were
# measured at, to docs/figures.md.
# Needs the Debian package dosbox; runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target install_exe uninstal_exe dos_programs setup86 -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
exec 3>&1 > >(tee "$work/figures.txt")
tee_pid=$!
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
Cycles=20000
DisketteBytes=1457664  # the space of a formatted 1.44 MB diskette

# Runs DOSBox on the autoexec lines until the file $1 appears or five minutes have passed. A
# diskette request of TIMERUN.EXE (Y:\SWAP.REQ) is answered by putting the second diskette
# ($work/disk2) into drive A ($work/a).
RunDosbox() {
  local until="$1"; shift
  { echo "[cpu]"; echo "core=normal"; echo "cycles=fixed $Cycles"; echo "[autoexec]"
    printf '%s\n' "$@"; } > "$work/dosbox.conf"
  dosbox -conf "$work/dosbox.conf" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 6000); do
    [ -e "$until" ] && break
    if [ -e "$work/y/SWAP.REQ" ]; then
      rm -f "$work/y/SWAP.REQ" "$work"/a/*
      cp "$work"/disk2/* "$work/a/"
      touch "$work/y/SWAP.ACK"
    fi
    sleep 0.05
  done
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  [ -e "$until" ] || { echo "figures: DOSBox did not get as far as $(basename "$until")" >&2; exit 1; }
}

# Size: the linked image that mkexe turned into INSTALL.EXE.
elf=build/dos/install.elf
section() { size -A "$elf" | awk -v name="$1" '$1 == name { print $2 }'; }
symbol() { printf '%d' "0x$(nm "$elf" | awk -v name="$1" '$3 == name { print $1 }')"; }
exe=$(stat -c %s build/INSTALL.EXE)
code=$(section .text)
data=$(section .data)
bss=$(( $(symbol __bss_end) - $(symbol __bss_start) ))
top=$(od -An -tu2 -j16 -N2 build/INSTALL.EXE | tr -d ' ')  # the header's SP
echo "INSTALL.EXE: $exe bytes: code $code, initialised data $data"
echo "  data segment in memory: $top bytes (initialised $data, zeroed $bss with the hook stack, main stack $((top - $(symbol __bss_end))))"
echo "  deepest main-stack path (GCC's frames over the call graph, bench/stack_usage.sh): $(head -1 build/dos/stack.txt | cut -c1-150)"
echo "  deepest console-hook path (on its stack of $(( $(symbol HookStackTop) - $(symbol HookStack) )) bytes, with the end's path on top): $(cut -c1-150 build/dos/hook_stack.txt)"

# The uninstaller: what DOS gives it is its image's code, its data segment up to the top of its
# stack (the header's SP) and the 256 bytes of its program segment prefix; it gives the rest
# back at its start.
uninstaller=$(stat -c %s build/UNINSTAL.EXE)
uninstallerCode=$(size -A build/uninstal/install.elf | awk '$1 == ".text" { print $2 }')
uninstallerTop=$(od -An -tu2 -j16 -N2 build/UNINSTAL.EXE | tr -d ' ')
uninstallerMemory=$(( 256 + (uninstallerCode + 15) / 16 * 16 + uninstallerTop ))
echo "UNINSTAL.EXE: $uninstaller bytes, $uninstallerMemory bytes of memory (code $uninstallerCode, data segment $uninstallerTop with its stack)"

# Memory: the probe run from the prompt, and as the archive of an installation.
mkdir -p "$work/a" "$work/c" "$work/y"
cp build/MEMPROBE.EXE "$work/a/"
cp build/TYPEKEYS.EXE build/TIMERUN.EXE "$work/y/"
printf '#!sim-child\nmake C:\\DONE 1\n' | cat build/SIMCHILD.EXE - > "$work/a/DONE.EXE"
printf '[product]\ntitle = "PROBE"\ndirectory = "C:\\\\PROBE"\n[[file]]\nname = "MEMPROBE.EXE"\nkind = "archive"\n[[file]]\nname = "DONE.EXE"\nkind = "archive"\n' > "$work/a/probe.toml"
build/setup86 build "$work/a/probe.toml" --out "$work/probe" >/dev/null
cp "$work/probe/disk1/INSTALL.EXE" "$work/a/"
RunDosbox "$work/c/DONE" "mount c $work/c" "mount a $work/a -t floppy" "mount y $work/y" "c:" \
          "A:\\MEMPROBE.EXE" "copy FREE.TXT BEFORE.TXT" "Y:\\TYPEKEYS.EXE !" "A:\\INSTALL.EXE"
before=$(tr -d '\r\n' < "$work/c/BEFORE.TXT")
during=$(tr -d '\r\n' < "$work/c/PROBE/FREE.TXT")
echo "conventional memory free before the installer: $before bytes"
echo "largest block a child gets while the installer runs: $during bytes ($((before - during)) bytes kept by the installer)"

# Time: two diskettes, each filled by one self-extracting archive (a scripted child that says
# what it extracts, asks one question and writes its files); the first also holds INSTALL.EXE,
# and its archive fills the rest of it to the last cluster: so build splits nothing, each
# diskette holds one archive whole, and the batch file gives the same commands. The diskettes
# are build's own.
rm -rf "$work/a" "$work/c" "$work/y"; mkdir -p "$work/a" "$work/c" "$work/y" "$work/disk1" "$work/disk2"
cp build/TYPEKEYS.EXE build/TIMERUN.EXE "$work/y/"
Archive() {  # NAME BYTES SCRIPT: SIMCHILD.EXE with its script, padded to BYTES
  { cat build/SIMCHILD.EXE; printf '#!sim-child\n%b# padding\n' "$3"; } > "$work/$1"
  truncate -s "$2" "$work/$1"
}
Archive disk1/DISK1.EXE $((DisketteBytes - (exe + 511) / 512 * 512)) 'say Extracting PROGRAM.EXE\\r\\n\nmake PROGRAM.EXE 620000\nsay Extracting PROGRAM.HLP\\r\\n\nmake PROGRAM.HLP 480000\nsay Replace existing files (Y/N)? \nask\nsay \\r\\nExtracting README.TXT\\r\\n\nmake README.TXT 280000\n'
Archive disk2/DISK2.EXE $DisketteBytes 'say Extracting DATA1.DAT\\r\\n\nmake DATA1.DAT 730000\nsay Extracting DATA2.DAT\\r\\n\nmake DATA2.DAT 715000\n'
printf '[product]\ntitle = "BENCH"\ndirectory = "C:\\\\BENCH"\n[[file]]\nname = "DISK1.EXE"\nsource = "disk1/DISK1.EXE"\nkind = "archive"\n[[file]]\nname = "DISK2.EXE"\nsource = "disk2/DISK2.EXE"\nkind = "archive"\n' > "$work/timed.toml"
build/setup86 build "$work/timed.toml" --out "$work/timed" >/dev/null
rm -rf "$work/disk1" "$work/disk2"
mv "$work/timed/disk1" "$work/timed/disk2" "$work/"
[ "$(ls "$work/disk1" | tr '\n' ' ')$(ls "$work/disk2")" = "DISK1.EXE INSTALL.EXE DISK2.EXE" ] ||
  { echo "figures: build did not put one whole archive on each diskette:" \
         "$(ls "$work/disk1" | tr '\n' ' ')/ $(ls "$work/disk2" | tr '\n' ' ')" >&2; exit 1; }
cp "$work"/disk1/* "$work/a/"
RunDosbox "$work/y/TIME.TXT" "mount c $work/c" "mount a $work/a -t floppy" "mount y $work/y" \
          "a:" "Y:\\TYPEKEYS.EXE !" "Y:\\TIMERUN.EXE /S A:\\INSTALL.EXE"
mv "$work/y/TIME.TXT" "$work/installer.txt"
(cd "$work/c/BENCH" && ls -l | awk '{ print $5, $9 }') > "$work/installed.txt"

rm -rf "$work/a" "$work/c"; mkdir -p "$work/a" "$work/c"
cp "$work"/disk1/DISK1.EXE "$work/a/"
cat > "$work/y/SAME.BAT" <<BATCH
@echo off
md C:\\BENCH
cd C:\\BENCH
copy A:\\DISK1.EXE > Nul
DISK1.EXE
del DISK1.EXE > Nul
mount -u a > Nul
mount a $work/disk2 -t floppy > Nul
copy A:\\DISK2.EXE > Nul
DISK2.EXE
del DISK2.EXE > Nul
BATCH
RunDosbox "$work/y/TIME.TXT" "mount c $work/c" "mount a $work/a -t floppy" "mount y $work/y" \
          "c:" "Y:\\TYPEKEYS.EXE Y" "Y:\\TIMERUN.EXE Z:\\COMMAND.COM /C Y:\\SAME.BAT"
mv "$work/y/TIME.TXT" "$work/batch.txt"
(cd "$work/c/BENCH" && ls -l | awk '{ print $5, $9 }') | cmp -s - "$work/installed.txt" ||
  { echo "figures: the installer and the batch file did not install the same files" >&2; exit 1; }

# Timer counts to seconds; the last half-second wait is the end beep, the waits behind it the
# success pause, those before it the diskette prompt (its beep and its loops).
awk -v cycles=$Cycles '
  function s(counts) { return sprintf("%.3f s", counts / 1193182) }
  FNR == 1 { file++ }
  file == 1 && $1 == "end" { whole = $2 }
  file == 1 && $1 == "pause" { n++; asked[n] = $2; took[n] = $3; if ($2 == 500000) beep = n }
  file == 2 && $1 == "end" { batch = $2 }
  END {
    for (i = 1; i <= n; i++) {
      if (i < beep) prompt += took[i]; else if (i == beep) endBeep = took[i]; else success += took[i]
    }
    work = whole - prompt - endBeep - success
    printf "installation of two full diskettes in DOSBox (emulated time, fixed %d cycles):\n", cycles
    printf "  installer %s: work %s, diskette prompt %s, end beep %s, success pause %s\n", \
           s(whole), s(work), s(prompt), s(endBeep), s(success)
    printf "  batch file of the same commands %s; installer work / batch file = %.3f\n", \
           s(batch), work / batch
  }' "$work/installer.txt" "$work/batch.txt"

# The proof after each copy: the same two diskettes, each filled by one copied file instead of
# an archive (archives are not read back), installed by the program with its layout block (each
# file read back and its CRC-32 compared) and by the same program with the block emptied.
rm -rf "$work/a" "$work/c" "$work/disk1" "$work/disk2"; mkdir -p "$work/a" "$work/c"
head -c $((DisketteBytes - (exe + 511) / 512 * 512)) /dev/urandom > "$work/DATA1.DAT"
head -c $DisketteBytes /dev/urandom > "$work/DATA2.DAT"
printf '[product]\ntitle = "BENCH"\ndirectory = "C:\\\\BENCH"\n[[file]]\nname = "DATA1.DAT"\nsource = "DATA1.DAT"\n[[file]]\nname = "DATA2.DAT"\nsource = "DATA2.DAT"\n' > "$work/copied.toml"
build/setup86 build "$work/copied.toml" --out "$work/copied" >/dev/null
mv "$work/copied/disk1" "$work/copied/disk2" "$work/"
[ "$(ls "$work/disk1" | tr '\n' ' ')$(ls "$work/disk2")" = "DATA1.DAT INSTALL.EXE DATA2.DAT" ] ||
  { echo "figures: build did not put one whole file on each diskette" >&2; exit 1; }
CopiedRun() {  # OUT: the installation of the copied files, timed into OUT
  rm -rf "$work/a" "$work/c"; mkdir -p "$work/a" "$work/c"
  cp "$work"/disk1/* "$work/a/"
  RunDosbox "$work/y/TIME.TXT" "mount c $work/c" "mount a $work/a -t floppy" "mount y $work/y" \
            "a:" "Y:\\TYPEKEYS.EXE !" "Y:\\TIMERUN.EXE /S A:\\INSTALL.EXE"
  mv "$work/y/TIME.TXT" "$1"
  cmp -s "$work/c/BENCH/DATA2.DAT" "$work/DATA2.DAT" ||
    { echo "figures: the copied files did not arrive" >&2; exit 1; }
}
CopiedRun "$work/proved.txt"
layout=$(grep -boa INSTLAY1 "$work/disk1/INSTALL.EXE" | cut -d: -f1)
printf '\0' | dd of="$work/disk1/INSTALL.EXE" bs=1 seek=$((layout + 8)) conv=notrunc status=none
CopiedRun "$work/unproved.txt"
# Copies cost DOSBox no emulated time (its command interpreter copies in the host), so the
# proof is measured against the same installation without it, not against a batch file.
echo "the same two diskettes filled by one copied file each, which the installer reads back:"
awk -v bytes=$(( $(stat -c %s "$work/DATA1.DAT") + $(stat -c %s "$work/DATA2.DAT") )) -v cycles=$Cycles '
  FNR == 1 { file++ }
  $1 == "end" { whole[file] = $2 }
  $1 == "pause" { waited[file] += $3 }
  END {
    with = (whole[1] - waited[1]) / 1193182; without = (whole[2] - waited[2]) / 1193182
    printf "  installer work %.3f s with the layout block, %.3f s without it: the proof of %d bytes takes %.3f s (%.0f KB/s, %.1f cycles a byte)\n", \
           with, without, bytes, with - without, bytes / (with - without) / 1024, (with - without) * cycles * 1000 / bytes
  }' "$work/proved.txt" "$work/unproved.txt"

sfx=$(stat -c %s build/SFX.EXE)
echo "against the budgets: INSTALL.EXE $exe of 50176 bytes, 48 KB and 1 KB for the uninstall record ($((50176 - exe)) under)," \
     "$((before - during)) of 65536 kept while a child runs ($((65536 - before + during)) under)," \
     "SFX.EXE $sfx of 12800 bytes ($((12800 - sfx)) under)," \
     "UNINSTAL.EXE $uninstaller of 20480 bytes ($((20480 - uninstaller)) under) and $uninstallerMemory of 81920 of memory ($((81920 - uninstallerMemory)) under)"

exec >&3 3>&-
wait $tee_pid
measured="$(date -u +%Y-%m-%d) at commit $(git rev-parse --short HEAD)"
git diff --quiet HEAD -- . ':!docs/figures.md' || measured="$measured with changes not committed"
{ cat <<HEADER
# Figures

The figures of the real DOS build, measured by \`bench/figures.sh\` on $measured.
Run it again to bring them up to date: it takes a few minutes and writes this file. What they
are and how they are measured is in [internals.md](internals.md) ("INSTALL.EXE on DOS"); times
are DOSBox's emulated time at fixed cycles, so they do not depend on the host's load.

\`\`\`text
HEADER
  cat "$work/figures.txt"
  echo '```'
} > docs/figures.md
