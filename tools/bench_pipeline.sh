#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon the main window shows a step's end: the generator's end to the name under GENERATE,
# the compile's end to the name under COMPILE, over real processes, offscreen.
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build-bench-pipeline -DCMAKE_BUILD_TYPE=Release -DQLIX_BUILD_BENCHMARKS=ON -DQLIX_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench-pipeline --target qlix_pipeline_bench -j"$(nproc)"
QT_QPA_PLATFORM=offscreen build-bench-pipeline/bench/qlix_pipeline_bench "$@"
