#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (every library with coverage counters) and runs each
# for a bounded time (seconds, default 30). Prints each target's executions, executions per
# second and coverage (code edges and features reached); fails on the first finding.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQLIX_FUZZ=ON -DQLIX_SANITIZE=ON \
  -DQLIX_BUILD_FRONTEND=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(ls tests/fuzz/corpus)
for target in $targets; do cmake --build build-fuzz --target "fuzz_$target" -j"$(nproc)"; done
mkdir -p build-fuzz/findings
summary=""
for target in $targets; do
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzzing $target for ${seconds}s"
  log=build-fuzz/fuzz_$target.log
  # Findings land in build-fuzz/findings; the run fails on the first one.
  if ! build-fuzz/tests/fuzz/"fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ \
      "$corpus" > "$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz_$target found a fault"
    rm -rf "$corpus"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  # The last status line: "#N DONE cov: C ft: F corp: ..."
  coverage=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed -n 's/.*cov: \([0-9]*\) ft: \([0-9]*\).*/\1 edges, \2 features/p')
  line="$target: $runs executions, $rate per second, coverage $coverage"
  echo "$line"
  summary="$summary$line
"
  rm -rf "$corpus"
done
printf '%s' "$summary"
