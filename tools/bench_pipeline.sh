#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon the main window shows a step's end: the generator's end to the name under GENERATE,
# the compile's end to the name under COMPILE, over real processes, offscreen. Built in the
# Release build of the packages (tools/build_release.sh).
set -eu
cd "$(dirname "$0")/.."
tools/build_release.sh qlix_pipeline_bench
QT_QPA_PLATFORM=offscreen build-release/bench/qlix_pipeline_bench "$@"
