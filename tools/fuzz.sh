#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a bounded time (seconds, default 30).
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQLIX_FUZZ=ON -DQLIX_SANITIZE=ON \
  -DQLIX_BUILD_FRONTEND=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(ls tests/fuzz/corpus)
for target in $targets; do cmake --build build-fuzz --target "fuzz_$target" -j"$(nproc)"; done
for target in $targets; do
  corpus=$(mktemp -d)
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  echo "fuzzing $target for ${seconds}s"
  # Findings land in build-fuzz/findings; the run fails on the first one.
  mkdir -p build-fuzz/findings
  if ! build-fuzz/tests/fuzz/"fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ \
      "$corpus" > build-fuzz/fuzz_$target.log 2>&1; then
    tail -n 40 build-fuzz/fuzz_$target.log
    echo "fuzz_$target found a fault"
    exit 1
  fi
  grep -E 'stat::number_of_executed_units' build-fuzz/fuzz_$target.log || true
  rm -rf "$corpus"
done
