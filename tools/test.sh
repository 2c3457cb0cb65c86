#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds everything with warnings as errors and runs all tests
# (QLIX_JOBS: parallel jobs, nproc unless set).
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
# The same folder and options as tools/generate.sh.
cmake -S . -B build -DQLIX_WERROR=ON >/dev/null
cmake --build build -j"${QLIX_JOBS:-$(nproc)}"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"${QLIX_JOBS:-$(nproc)}"
