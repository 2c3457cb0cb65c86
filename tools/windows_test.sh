#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the whole project for Windows and runs every test suite under wine, the
# window tests on the offscreen platform. Qt for Windows: see tools/windows_env.sh.
set -eu
cd "$(dirname "$0")/.."
. tools/windows_env.sh
windows_find_qt
windows_build_googletest
windows_wine
export QT_QPA_PLATFORM=offscreen
# A drive of the tests' own, for the searches of fixed folders at a drive's root.
mkdir -p "$windows_root/scratch_drive"
ln -sfn "$windows_root/scratch_drive" "$WINEPREFIX/dosdevices/q:"
export QLIX_TEST_SCRATCH_DRIVE=Q
unset DISPLAY
# Test discovery runs the test programs under wine as they are built.
windows_build tests
# Wine now and then fails to start a program at all (no output, no time); a second try tells
# that apart from a test that fails.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 --repeat until-pass:2
