#!/bin/bash
# setup86 test on a scenario copied away from the sources: it passes as it is; a changed
# expectation fails it with the difference named and shown; --update writes the run's results
# into the scenario's own folder, after which it passes again. Usage: scenario_test.sh SETUP86
# SCENARIOS
set -u
setup86="$1"
scenarios="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cp -a "$scenarios/answers_no" "$work/answers_no"
cd "$work"

check() {  # NAME CODE TEXT ARGUMENTS...: setup86 test ARGUMENTS exits CODE, TEXT in its output
  local name=$1 code=$2 text=$3; shift 3
  "$setup86" test "$@" > out 2>&1
  actual=$?
  [ $actual = "$code" ] || fail "$name: exit $actual, not $code"
  grep -qF -- "$text" out || { fail "$name: no \"$text\" in:"; head -20 out; }
}

check "as it is" 0 "PASS answers_no" answers_no
sed -i '1s/^ /X/' answers_no/expected/screens/final.txt
echo "f EXTRA.TXT 1 0" >> answers_no/expected/files
check "changed" 1 "FAIL answers_no: files screen:final.txt" answers_no
grep -qF -- "-f EXTRA.TXT 1 0" out || fail "changed: the files' difference is not shown"
grep -q -- "^-X" out || fail "changed: the screen's difference is not shown"
check "update" 0 "UPDATED answers_no" --update answers_no
diff -r "$scenarios/answers_no" answers_no > /dev/null || fail "update: not the expected results"
check "updated" 0 "PASS answers_no" "$work/answers_no/"

mkdir -p "$work/empty"
check "no key script" 1 "FAIL empty: no key script (keys)" empty answers_no
grep -qF "PASS answers_no" out || fail "no key script: the next scenario did not run"
cp -a answers_no new
rm -r new/expected
check "nothing expected yet" 1 "FAIL new: nothing expected yet (expected/exit)" new
grep -q "^diff" out && fail "nothing expected yet: diff's own complaints are shown"
# A second run (then/): its own differences, named so, and what it needs.
cp -a "$scenarios/then_other_program" second
check "then as it is" 0 "PASS second" second
echo 0 > second/then/expected/exit
echo "f TOOLS/EXTRA.TXT 1 0" >> second/then/expected/files
check "then changed" 1 "FAIL second: then: exit(3 not 0) files" second
check "then updated" 0 "UPDATED second" --update second
diff -r "$scenarios/then_other_program" second > /dev/null || fail "then updated: not the expected results"
rm second/then/program
check "then without its program" 1 "FAIL second: then: give then/program (its DOS path) and then/keys" second
check "update in DOSBox" 202 "--update excludes --dosbox" --update --dosbox answers_no

[ $failed -eq 0 ] && echo "all passed"
exit $failed
