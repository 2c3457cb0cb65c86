#!/bin/sh
# Speed figures: the in-process benchmarks, then the whole program (median over 200 runs) and
# its peak memory.
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQLIX_BUILD_BENCHMARKS=ON -DQLIX_BUILD_FRONTEND=OFF -DQLIX_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target qlix_bench qlix_gen -j"$(nproc)"
taskset -c 0 build-bench/bench/qlix_bench --benchmark_min_time=0.5
work=$(mktemp -d)
cp data/dofile.txt "$work/"
gen="$(pwd)/build-bench/generator/qlix_gen"
cd "$work"
cat > measure.py <<'PYTHON'
import statistics, subprocess, sys, time
gen = sys.argv[1]
times = []
for i in range(200):
    start = time.perf_counter()
    subprocess.run([gen, str(1000 + i), "bench.map"], stdout=subprocess.DEVNULL, check=True)
    times.append(time.perf_counter() - start)
print(f"whole process: median {statistics.median(times) * 1000:.2f} ms over {len(times)} runs")
PYTHON
python3 measure.py "$gen"
# GNU time (Debian package time) reports the peak resident memory of the process alone.
if [ -x /usr/bin/time ]; then
  peak=$(for seed in 1 42 1234 98765 123456789; do
    /usr/bin/time -f "%M" "$gen" "$seed" bench.map 2>&1 >/dev/null | tail -n 1
  done | sort -n | tail -n 1)
  echo "peak memory: $peak KiB (largest of five seeds)"
fi
cd /
rm -rf "$work"
