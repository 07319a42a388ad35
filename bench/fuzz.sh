#!/bin/bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) into
# build-fuzz and runs each for SECONDS, starting from its seeds in tests/fuzz/corpus/NAME. Prints
# per target the runs, the coverage reached (edges, features) and the crashes, hangs, leaks and
# out-of-memory inputs found; exits non-zero on any. Inputs that fail are kept in
# build-fuzz/fuzz-failures/NAME: copy one into tests/fuzz/corpus/NAME to make it a test.
# Usage: bench/fuzz.sh SECONDS [NAME...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: bench/fuzz.sh SECONDS [NAME...]}"; shift
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETUP86_FUZZ=ON >/dev/null || exit 1
cmake --build build-fuzz --target fuzzers -j "$(nproc)" >/dev/null || { echo "fuzz.sh: the build failed" >&2; exit 1; }
if [ $# -eq 0 ]; then
  set -- $(cd tests/fuzz/corpus && ls)
fi
status=0
printf '%-20s %10s %8s %9s %7s %6s %6s %5s\n' target runs edges features crashes hangs leaks ooms
for name in "$@"; do
  fuzzer="build-fuzz/tests/fuzz/fuzz_$name"
  [ -x "$fuzzer" ] || { echo "fuzz.sh: no fuzz target $name" >&2; status=1; continue; }
  corpus="build-fuzz/fuzz-corpus/$name"; failures="build-fuzz/fuzz-failures/$name"
  rm -rf "$failures"; mkdir -p "$corpus" "$failures"
  log="build-fuzz/fuzz-$name.log"
  # A whole installation takes milliseconds: an input that runs for seconds hangs.
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$failures/" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1
  code=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  edges=$(echo "$coverage" | awk '{print $2}'); features=$(echo "$coverage" | awk '{print $4}')
  count() { ls "$failures" | grep -c "^$1-" ; }
  crashes=$(count crash); hangs=$(count timeout); leaks=$(count leak); ooms=$(count oom)
  printf '%-20s %10s %8s %9s %7s %6s %6s %5s\n' "$name" "${runs:-?}" "${edges:-?}" \
    "${features:-?}" "$crashes" "$hangs" "$leaks" "$ooms"
  if [ $code -ne 0 ] || [ $((crashes + hangs + leaks + ooms)) -gt 0 ]; then
    status=1
    grep -m1 -A12 -E 'ERROR: |check failed|runtime error|==[0-9]+==' "$log" | sed 's/^/    /'
  fi
done
exit $status
