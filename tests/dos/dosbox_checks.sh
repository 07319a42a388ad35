# Sourced by the DOS checks that start DOSBox themselves: the headless run that ends when the
# emulated machine has written a file, the named checks, and DOSBox's own fault reports, worded
# as setup86 dosbox looks for them.
failed=0

# run_dosbox CONF DONE_FILE: runs DOSBox on CONF (its console kept beside it as dosbox.log)
# until DONE_FILE exists or DOSBox ends. A run that does neither in 15 minutes is stopped: a
# guard against a hang, not a measure of speed.
run_dosbox() {
  local conf="$1" done_file="$2"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy dosbox -conf "$conf" >"$(dirname "$conf")/dosbox.log" 2>&1 &
  local pid=$!
  for _ in $(seq 9000); do
    [ -e "$done_file" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5   # lets DOSBox finish the writes behind the file it was waiting for
  kill $pid 2>/dev/null; wait $pid 2>/dev/null
}

check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}

# check_no_dosbox_fault LOG: an illegal memory access, an unhandled interrupt or an exception
# that DOSBox reported fails the check, with its first lines shown.
check_no_dosbox_fault() {
  local faults='illegal (read|write)|unhandled|exception|exit to error'
  if grep -qiE "$faults" "$1"; then
    echo "FAILED: DOSBox reports a fault of the emulated PC"; grep -iE "$faults" "$1" | head -3; failed=1
  fi
}

finish() {
  if [ $failed -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
  exit $failed
}
