#!/bin/bash
# setup86 run in tmux with its mouse on, as a person uses it: the terminal (an outer tmux) sends
# xterm mouse reports to tmux, which passes them on to the installer. An installation of the
# built-in definition from two diskettes is done with the mouse alone after the target field (the status line's diskette buttons, a move
# down the Yes/No list, clicks), and so is a restart; a terminal made too small shows a notice
# until it is large enough again. Usage: terminal_mouse.sh SETUP86 SOURCE_DIR
set -u
setup86="$1"; source_dir="$2"
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
export LC_ALL=C.UTF-8
work=$(mktemp -d)
runs=0; inner=""; outer=""
stop() { [ -n "$outer" ] || return 0; tmux -S "$outer" kill-server 2>/dev/null; tmux -S "$inner" kill-server 2>/dev/null; }
trap 'stop; rm -rf "$work"' EXIT
printf 'set -g mouse on\nset -g status off\nset -g default-terminal screen\n' > "$work/tmux.conf"
screen() { tmux -S "$outer" capture-pane -t user -p "$@"; }
fail() { echo "FAIL: $1"; screen; exit 1; }

# Runs setup86 run with ARGS in tmux, shown in a terminal of 100 by 30.
start() {
  stop
  runs=$((runs + 1))
  inner="$work/tmux-$runs-inner"; outer="$work/tmux-$runs"
  rm -f "$work/exit"
  tmux -S "$inner" -f "$work/tmux.conf" new-session -d -s run -x 100 -y 30 \
    "$(printf '%q ' "$setup86" run --log "$work/log" "$@"); echo \$? > '$work/exit'; sleep 60"
  tmux -S "$outer" -f /dev/null new-session -d -s user -x 100 -y 30 \
    "tmux -S '$inner' attach -t run"
}
# Waits for the terminal to show TEXT (with -e: in its colours), which it must do before the run
# ends; 15 minutes without it is taken for a hang.
await() {
  local flag="$1" text="$2"
  for _ in $(seq 9000); do
    screen $flag | grep -qF -- "$text" && return 0
    [ -s "$work/exit" ] && break
    sleep 0.1
  done
  fail "the terminal never showed \"$text\""
}
# The column and row (from 1) where the terminal shows TEXT.
where() {
  local row=0 line
  while IFS= read -r line; do
    row=$((row + 1))
    if [[ "$line" == *"$1"* ]]; then
      local before="${line%%"$1"*}"
      echo "$((${#before} + 1)) $row"; return
    fi
  done < <(screen)
  fail "the terminal does not show \"$1\""
}
# Mouse reports as the terminal sends them (SGR form): motion with no button, a left click
# (its press and release come together, as from a quick hand).
move() { tmux -S "$outer" send-keys -t user -l $'\033[<35;'"$1;$2M"; }
click() { tmux -S "$outer" send-keys -t user -l $'\033[<0;'"$1;$2M"$'\033[<0;'"$1;$2m"; }
click_on() { click $(where "$1"); }
# Points at the first TEXT, then moves the pointer ROWS down.
point() {
  local column row
  read -r column row < <(where "$1")
  move "$column" "$row"; move "$column" $((row + $2))
}
ended_with() {
  for _ in $(seq 9000); do [ -s "$work/exit" ] && break; sleep 0.1; done
  [ "$(cat "$work/exit" 2>/dev/null)" = "$1" ] || fail "exit code $(cat "$work/exit" 2>/dev/null)"
}

# The built-in definition's two archives, as scripted children.
mkdir -p "$work/demo/disk1" "$work/demo/disk2" "$work/c"
cat > "$work/demo/disk1/FILES.EXE" <<'CHILD'
#!sim-child
say Extracting VELMORAN.EXE\r\n
make VELMORAN.EXE 48000
say Extracting VELMORAN.HLP\r\n
make VELMORAN.HLP 12000
say Replace existing files (Y/N)? 
ask
say \r\nExtracting README.TXT\r\n
make README.TXT 900
CHILD
cat > "$work/demo/disk2/DRIVERS.EXE" <<'CHILD'
#!sim-child
say Extracting PRINTER.DRV\r\n
make PRINTER.DRV 6000
say Extracting SCREEN.DRV\r\n
make SCREEN.DRV 4000
CHILD
start --drive "C=$work/c" --disks "A=$work/demo/disk1,$work/demo/disk2" \
  --report "$work/report.html"
await "" "A: diskette 1 of 2 [F11 next] [F12 out]"
tmux -S "$outer" resize-window -t user -x 70 -y 20
await "" "The terminal is 70 by 20; the installer needs 80 by 25."
tmux -S "$outer" resize-window -t user -x 80 -y 25
await "" "Installing VELMORAN"
screen | grep -q "the installer needs" && fail "the notice stays at 80 by 25"
tmux -S "$outer" resize-window -t user -x 100 -y 30
await "" "A: diskette 1 of 2 [F11 next] [F12 out]"
buttons=$(where "[F11 next]")

tmux -S "$outer" send-keys -t user Enter
await "" "Remove Disk 1 from Drive A"
click_on "[F12 out]"
await "" "| disk 0"
screen | grep -q "A: empty " || fail "drive A is not shown empty"
[ "$(where "[F11 next]")" = "$buttons" ] || fail "the diskette buttons moved"
await "" "Place Disk 2 in Drive A"
click_on "[F11 next]"
await "" "A: diskette 2 of 2 [F11 next]"
await "" "Change To Application Directory?"
point "Yes│" 1
await -e $'\033[40mNo '
no=$(where "No │")
click $no
await "" "Installation Complete"
click $no
ended_with 0
for file in VELMORAN.EXE VELMORAN.HLP README.TXT DRIVERS/PRINTER.DRV DRIVERS/SCREEN.DRV; do
  [ -f "$work/c/QX650250/$file" ] || fail "$file was not installed"
done
# The report: what the person did, each diskette change followed by its line of the log.
actions=$(grep -o 'class="\(action\|log\)">[^<]*' "$work/report.html" |
  grep -E '"action"|>disk ' | sed 's/.*">//; s/.*; //' | tr '\n' ' ')
[ "$actions" = "Enter disk=0 disk 0 disk=2 disk 2 mouse=down mouse=left mouse=left " ] ||
  fail "the report has: $actions"

# The restart offer, with the diskette taken out when the installer asks for it.
restart="$source_dir/tests/scenarios/restart_with_diskette"
rm -rf "$work/c"; mkdir -p "$work/c"
start --drive "C=$work/c" --disks "A=$restart/disks/1" --definition "$restart/product.toml"
await "" "[F12 out]"
tmux -S "$outer" send-keys -t user Enter
await "" "Reboot your Computer System ?"
click_on "Yes│"
await "" "Open the Diskette Door"
click_on "[F12 out]"
ended_with 200
[ "$(tail -n 1 "$work/log")" = "restart" ] || fail "the log ends with: $(tail -n 1 "$work/log")"
echo "PASS: the demo and a restart with the mouse in tmux"
