#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer in its
# own build folder. Any finding fails.
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build-sanitize -DQLIX_SANITIZE=ON -DQLIX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-sanitize -j"${QLIX_JOBS:-$(nproc)}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j"${QLIX_JOBS:-$(nproc)}"
