#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the whole project for Windows and runs every test suite under wine, the
# window tests on the offscreen platform. Qt for Windows: see tools/windows_env.sh.
# Any test that fails fails the run; the one exception is a test whose program wine did not
# start at all (no output whatever): it runs once more, and the run names and counts it.
set -eu
cd "$(dirname "$0")/.."
. tools/windows_env.sh
windows_prepare
# A drive of the tests' own, for the searches of fixed folders at a drive's root.
mkdir -p "$windows_root/scratch_drive"
ln -sfn "$windows_root/scratch_drive" "$WINEPREFIX/dosdevices/q:"
export QLIX_TEST_SCRATCH_DRIVE=Q
run_tests() {
  ctest --test-dir "$build" --output-on-failure -j"${QLIX_JOBS:-$(nproc)}" --timeout 300 "$@"
}
status=0
run_tests || status=$?
[ "$status" -eq 0 ] && exit 0

# Which failed tests printed nothing at all: their numbers, from ctest's log of the run.
temporary=$build/Testing/Temporary
[ -f "$temporary/LastTestsFailed.log" ] || { echo "windows_test: ctest failed" >&2; exit 1; }
silent=$(awk '
  /^[0-9]+\/[0-9]+ Test: / { name = substr($0, index($0, ": ") + 2) }
  /^Output:$/ { reading = 1; lines = 0; getline; next }
  reading && /^<end of output>$/ { reading = 0; if (lines == 0) print name; next }
  reading { lines++ }
' "$temporary/LastTest.log" | sort)
failed=$(sed 's/^\([0-9]*\):\(.*\)$/\2 \1/' "$temporary/LastTestsFailed.log" | sort)
not_started=$(echo "$failed" | awk -v silent="$silent" '
  BEGIN { n = split(silent, names, "\n"); for (i = 1; i <= n; i++) quiet[names[i]] = 1 }
  { number = $NF; $NF = ""; sub(/ $/, ""); if ($0 in quiet) print number, $0; else other++ }
  END { exit other > 0 }') || {
  echo "windows_test: $(echo "$failed" | wc -l) tests failed under wine" >&2
  exit 1
}
count=$(echo "$not_started" | wc -l)
echo "windows_test: wine did not start the program of $count tests (no output at all);" \
  "running them once more:" >&2
echo "$not_started" | sed 's/^[0-9]* /  /' >&2
numbers=$(echo "$not_started" | cut -d' ' -f1 | tr '\n' ',' | sed 's/,$//')
run_tests -I "0,0,0,$numbers"
echo "windows_test: every test passed; $count ran a second time because wine did not start" \
  "their program the first time" >&2
