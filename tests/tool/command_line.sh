#!/bin/bash
# setup86's command line: help and version answer 0, and each usage error names its option
# and exits 202 without the whole usage text. Usage: command_line.sh SETUP86
set -u
setup86="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/a" "$work/s"
# Inputs that no output may write over: a diskette, a key script in the screens folder.
cp "$(dirname "$setup86")/INSTALL.EXE" "$work/a/INSTALL.EXE"
cp "$(dirname "$setup86")/INSTALL.EXE" "$work/def.exe"
echo Esc > "$work/keys"
echo "Enter Esc" > "$work/esc-keys"
mkdir -p "$work/c3"
echo Esc > "$work/s/001.txt"
# A link that leads nowhere yet, into drive C; a pipe and a scenario folder.
ln -s "$work/c/LOG.TXT" "$work/dangling"
mkfifo "$work/fifo"
mkdir -p "$work/scenario"
# CD-ROM images with Rock Ridge links: one to a read-only file outside every folder of the run,
# one to a file beside it; and a pipe.
mkdir -p "$work/iso/one" "$work/iso/two" "$work/iso/three"
echo outside > "$work/outside"; chmod 444 "$work/outside"
ln -s "$work/outside" "$work/iso/one/README.TXT"
echo inside > "$work/iso/two/A.TXT"; mkdir "$work/iso/two/SUB"; ln -s ../A.TXT "$work/iso/two/SUB/B.TXT"
mkfifo "$work/iso/three/PIPE"
for image in one two three; do
  xorriso -as mkisofs -quiet -R -o "$work/$image.iso" "$work/iso/$image" 2> /dev/null || exit 1
done
failed=0; passed=0
# expected exit | text that must be in the output | arguments
cases=(
  "0|Usage: setup86 run|run --help"
  "0|Usage: setup86 dosbox|dosbox --help"
  "0|Usage: setup86 test|test --help"
  "202|SCENARIO: Directory does not exist: $work/none|test $work/none"
  "0|setup86 1.|--version"
  "0|Subcommands:|--help"
  "0|Usage: setup86 pack|pack --help"
  "202|Subcommands:|"
  "202|run: The following argument was not expected: --bogus|run --bogus"
  "202|--free: \"1e6\" is not a whole decimal number|run --free C=1e6"
  "202|--free: \"-5\" is not a whole decimal number|run --free C=-5"
  "202|--free: \"2147483648\" is not a whole decimal number|run --free C=2147483648"
  "202|--free: takes X=BYTES with X one drive letter|run --free CD=5"
  "202|--dos: dos7 not in {msdos,freedos}|run --dos dos7"
  "202|--cluster: \"1000\" is not a power of two from 512 to 32768|run --cluster C=1000"
  "202|--drive: $work/none: no such directory|run --drive C=$work/none"
  "202|--drive: takes X=DIR|run --drive $work/c"
  "202|--disks: \"$work/none\": no such directory or diskette image|run --disks A=$work/c,$work/none"
  "202|setup86 run: --disks: mcopy -s -m -n -i $0 ::/ |run --disks A=$0 --drive C=$work/c --keys Esc"
  "202|failed with exit code 1: |run --disks A=$0 --drive C=$work/c --keys Esc"
  "202|--program Q:\\INSTALL.EXE: drive Q (the program's drive) is not mapped|run --drive C=$work/c --program Q:\\INSTALL.EXE --keys Esc"
  "202|drive C ($work/a) and a diskette of drive A ($work/a) share a folder|run --drive C=$work/a --disks A=$work/a --keys Esc"
  "202|drive C ($work/a/../a/) and a diskette of drive A ($work/a) share a folder|dosbox --drive C=$work/a/../a/ --disks A=$work/a --keys Esc"
  "202|--log and --report name one file|run --disks A=$work/a --keys Esc --log $work/r.html --report $work/r.html"
  "202|--log $work/dangling: would write over drive C ($work/c)|run --drive C=$work/c --disks A=$work/a --keys Esc --log $work/dangling"
  "202|/dev/zero is not a regular file|split /dev/zero --size 1000"
  "1|is not an intact archive: it ends early|pack --list $0"
  "202|$work/fifo is not a regular file|split $work/fifo --size 1000"
  "202|--report $work/scenario/reports lies inside the scenario|test --report $work/scenario/reports $work/scenario"
  "202|--keys-file: File does not exist|run --keys-file $work/none"
  "202|--keys excludes --keys-file|run --keys Esc --keys-file $0"
  "201|while the program keeps pausing (a prompt that only pauses, as a diskette prompt does, reads a key typed ahead: write ~Esc)|run --disks A=$work/a --drive C=$work/c3 --keys-file $work/esc-keys"
  "202|--comspec excludes --no-comspec|run --no-comspec --comspec C:\\DOS\\COMMAND.COM"
  "202|--cwd: takes a DOS path from a drive's root|run --cwd PROD"
  "202|--definition: File does not exist|run --definition $work/none"
  "202|drive A (the program's drive) is not mapped|run --keys Esc"
  "202|--cwd D:\\: the drive is not mapped|run --drive C=$work/c --cwd D:\\ --keys Esc"
  "202|cannot write the report $work/none/r.html|run --drive C=$work/c --keys Esc --report $work/none/r.html"
  "0|Usage: setup86 check|check --help"
  "0|Usage: setup86 build|build --help"
  "0|Usage: setup86 show|show --help"
  "0|Usage: setup86 split|split --help"
  "202|PRODUCT: File does not exist|check $work/none.toml"
  "202|build: --out is required|build $0"
  "202|holds no install definition|show $0"
  "202|--size: \"0x10\" is not a whole decimal number from 1|split $0 --size 0x10"
  "202|--size: \"0\" is not a whole decimal number from 1|split $0 --size 0"
  "202|--log $work/a/../c/run.log: would write over drive C ($work/c)|run --drive C=$work/c --disks A=$work/a --keys Esc --log $work/a/../c/run.log"
  "202|--report $work/def.exe: would write over the definition|run --disks A=$work/a --definition $work/def.exe --keys Esc --report $work/def.exe"
  "202|--screens $work/a: would write over a diskette of drive A|run --disks A=$work/a --keys Esc --screens $work/a"
  "202|--screens $work/a/s: would write over a diskette of drive A|run --disks A=$work/a --keys Esc --screens $work/a/s"
  "202|--log $work/keys: would write over the key script|run --disks A=$work/a --keys-file $work/keys --log $work/keys"
  "202|--screens $work/s: would write over the key script|run --disks A=$work/a --keys-file $work/s/001.txt --screens $work/s"
  "202|--timeout: \"0\" is not a whole decimal number from 1 to 86400|dosbox --timeout 0"
  "202|--log $work/a/LOG: would write over a diskette of drive A|dosbox --disks A=$work/a --keys Esc --log $work/a/LOG"
  "202|setup86 dosbox: --program C:\\DOWNLOAD\\INSTALL.EXE: the folder of drive C holds no such program|dosbox --drive C=$work/c --program C:\\DOWNLOAD\\INSTALL.EXE --keys Esc"
  "202|setup86 dosbox: the installer starts from the root of the diskette drive of --disks, from a folder of --drive or from a --cdrom|dosbox --disks A=$work/a --program A:\\SUB\\INSTALL.EXE --keys Esc"
  "202|--cdrom: $work/none.iso: no such image|run --cdrom D=$work/none.iso"
  "202|the key script's disk=3: --disks A holds 2 diskettes, disk=1 to disk=2 (disk=0 takes it out)|run --disks A=$work/a,$work/c3 --keys disk=3"
  "202|the key script's disk=2 changes the diskette of --disks, and there is none|dosbox --drive C=$work/c --keys disk=2"
  "202|--cdrom: $0: not an ISO 9660 image (no volume descriptor at 32 KB); give one that setup86 build made|run --cdrom D=$0 --keys Esc"
  "202|--cdrom: $work/one.iso holds links or special files ('/README.TXT'): a run's CD-ROM holds files and folders only|run --cdrom D=$work/one.iso --keys Esc"
  "202|--cdrom: $work/two.iso holds links or special files ('/SUB/B.TXT')|dosbox --cdrom D=$work/two.iso --keys Esc"
  "202|--cdrom: $work/three.iso holds links or special files ('/PIPE')|run --cdrom D=$work/three.iso --keys Esc"
)
for case in "${cases[@]}"; do
  IFS='|' read -r code text arguments <<< "$case"
  # The time limit only stops a command that hangs.
  # shellcheck disable=SC2086
  output=$(timeout 900 "$setup86" $arguments 2>&1); actual=$?
  lines=$(printf '%s\n' "$output" | wc -l)
  if [ "$actual" != "$code" ] || [[ "$output" != *"$text"* ]] ||
     { [ "$code" = 202 ] && [ -n "$arguments" ] && [ "$lines" -gt 1 ]; }; then
    echo "FAIL: setup86 $arguments: exit $actual, output:"; printf '%s\n' "$output" | head -5
    failed=$((failed+1))
  else
    passed=$((passed+1))
  fi
done
if ! cmp -s "$(dirname "$setup86")/INSTALL.EXE" "$work/a/INSTALL.EXE" ||
   ! cmp -s "$(dirname "$setup86")/INSTALL.EXE" "$work/def.exe" ||
   [ "$(ls "$work/a" "$work/c")" != "$(printf '%s\n' "$work/a:" INSTALL.EXE "" "$work/c:")" ] ||
   [ -e "$work/scenario/reports" ] || [ "$(stat -c %a "$work/outside")" != 444 ] ||
   [ "$(cat "$work/keys" "$work/s/001.txt")" != "$(printf 'Esc\nEsc')" ]; then
  echo "FAIL: a refused output changed an input"; ls -R "$work"; failed=$((failed+1))
fi
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
