#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (every library with coverage counters) and runs each
# for a bounded time (seconds, default 30), side by side as far as the cores allow (QLIX_JOBS,
# nproc unless set). Then prints each target's executions, executions per second and coverage
# (code edges and features reached); fails when any target found a fault.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-30}"
jobs=${QLIX_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQLIX_FUZZ=ON -DQLIX_SANITIZE=ON \
  -DQLIX_BUILD_FRONTEND=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(ls tests/fuzz/corpus)
cmake --build build-fuzz -j"$jobs" --target $(for target in $targets; do echo "fuzz_$target"; done)
mkdir -p build-fuzz/findings
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target into its log; its exit status into a file beside it.
fuzz() {
  mkdir "$work/$1"
  cp tests/fuzz/corpus/"$1"/* "$work/$1"/
  # Findings land in build-fuzz/findings.
  status=0
  build-fuzz/tests/fuzz/"fuzz_$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ "$work/$1" \
    > "build-fuzz/fuzz_$1.log" 2>&1 || status=$?
  echo "$status" > "$work/$1.status"
}

running=0
for target in $targets; do
  if [ "$running" -ge "$jobs" ]; then wait; running=0; fi
  echo "fuzzing $target for ${seconds}s"
  fuzz "$target" &
  running=$((running + 1))
done
wait

failed=""
for target in $targets; do
  log=build-fuzz/fuzz_$target.log
  if [ "$(cat "$work/$target.status")" -ne 0 ]; then
    tail -n 40 "$log"
    echo "fuzz_$target found a fault (its log: $log)"
    failed="$failed $target"
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  # The last status line: "#N DONE cov: C ft: F corp: ..."
  coverage=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -n 's/.*cov: \([0-9]*\) ft: \([0-9]*\).*/\1 edges, \2 features/p')
  echo "$target: $runs executions, $rate per second, coverage $coverage"
done
[ -z "$failed" ] || { echo "faults found by:$failed"; exit 1; }
