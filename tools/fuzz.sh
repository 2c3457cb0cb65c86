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
  build-fuzz/tests/fuzz/"fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
  rm -rf "$corpus"
done
