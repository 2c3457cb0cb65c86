#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Speed figures: the in-process benchmarks, then the whole program beside a plain cp of its own
# output (medians over the same number of runs, taken in turns, and their ratio), then its peak
# memory. Needs python3 for the timing.
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQLIX_BUILD_BENCHMARKS=ON -DQLIX_BUILD_FRONTEND=OFF -DQLIX_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target qlix_bench qlix_gen -j"${QLIX_JOBS:-$(nproc)}"
taskset -c 0 build-bench/bench/qlix_bench --benchmark_min_time=0.5
work=$(mktemp -d)
cp data/dofile.txt "$work/"
gen="$(pwd)/build-bench/generator/qlix_gen"
cd "$work"
cat > measure.py <<'PYTHON'
import statistics, subprocess, sys, time
gen = sys.argv[1]
runs = 300

def once(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start

# The level of seed 1234 with the shipped settings, a copy of exactly its bytes, and
# qlix_gen --version (the same program started and ended without a level: what of the whole
# is start-up and exit), in turns, so that all meet the same machine.
once([gen, "1234", "bench.map"])
generator, copy, start_only = [], [], []
for i in range(runs):
    generator.append(once([gen, "1234", "bench.map"]))
    copy.append(once(["cp", "bench.map", "copy.map"]))
    start_only.append(once([gen, "--version"]))
g = statistics.median(generator) * 1000
c = statistics.median(copy) * 1000
s = statistics.median(start_only) * 1000
print(f"whole process, qlix_gen 1234: median {g:.2f} ms over {runs} runs")
print(f"cp of its output (566,623 bytes): median {c:.2f} ms over {runs} runs")
print(f"ratio: {g / c:.2f} (goal: at most 1.5)")
print(f"start-up and exit alone, qlix_gen --version: median {s:.2f} ms")
PYTHON
taskset -c 0 python3 measure.py "$gen"
# GNU time (Debian package time) reports the peak resident memory of the process alone.
if [ -x /usr/bin/time ]; then
  peak=$(for seed in 1 42 1234 98765 123456789; do
    /usr/bin/time -f "%M" "$gen" "$seed" bench.map 2>&1 >/dev/null | tail -n 1
  done | sort -n | tail -n 1)
  echo "peak memory: $peak KiB (largest of five seeds)"
fi
cd /
rm -rf "$work"
