#!/bin/sh
# Builds the Windows programs and packs the folder a player unpacks and runs into one zip,
# whose path it prints. Qt for Windows: see tools/windows_env.sh.
set -eu
cd "$(dirname "$0")/.."
. tools/windows_env.sh
windows_find_qt
windows_build package -DQLIX_BUILD_TESTS=OFF >&2
rm -rf "$build/package"
(cd "$build" && cpack -G ZIP >&2)
zip=$(ls "$build"/package/Quellix-*-win64.zip)
echo "$zip"
