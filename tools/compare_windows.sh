#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs qlix_gen.exe (mingw-w64) under wine on a few seeds and settings files, and checks that
# map_prev.txt and the .map match the Linux build's byte for byte. The Linux side is the
# Release build (tools/build_release.sh); the Windows side the one Windows build of
# tools/windows_env.sh when Qt for Windows is at hand (QLIX_WINDOWS_QT or the cached Qt),
# otherwise a build of the generator alone, which needs only mingw-w64.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
tools/build_release.sh qlix_gen
. tools/windows_env.sh
cached_qt=${XDG_CACHE_HOME:-$HOME/.cache}/quellix/qt6.4.2-mingw/qt-mingw/lib/cmake/Qt6
if [ -n "${QLIX_WINDOWS_QT:-}" ] || [ -d "$cached_qt" ]; then
  windows_prepare qlix_gen
else
  build=$windows_root/generator
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQLIX_BUILD_FRONTEND=OFF -DQLIX_BUILD_TESTS=OFF \
    -DQLIX_WERROR=ON >/dev/null
  cmake --build "$build" --target qlix_gen -j"${QLIX_JOBS:-$(nproc)}"
  windows_wine
fi

work=$(mktemp -d)
trap 'rm -rf "$work"; "$wineserver" -k 2>/dev/null || true; "$wineserver" -w' EXIT
failures=0
retried=0
# The Windows run, its output kept to tell a program that failed from one wine never started.
run_windows() {
  (cd "$work/windows" && "$wine" "$build/generator/qlix_gen.exe" "$seed" out.map </dev/null \
    >"$work/windows.out" 2>"$work/windows.err")
}
for settings in data/dofile.txt tests/data/settings/nothing.txt tests/data/settings/realistic.txt \
                tests/data/settings/garbage.txt missing; do
  for seed in 1 42 777 123456789 4000000000; do
    for side in linux windows; do
      mkdir -p "$work/$side"
      rm -f "$work/$side"/*
      [ "$settings" = missing ] || cp "$settings" "$work/$side/dofile.txt"
    done
    if ! (cd "$work/linux" && "$root/build-release/generator/qlix_gen" "$seed" out.map \
          </dev/null >/dev/null 2>"$work/linux.err"); then
      echo "qlix_gen failed for seed $seed with $settings:"
      cat "$work/linux.err"
      failures=$((failures + 1))
    fi
    if ! run_windows; then
      # Only a program wine did not start at all (no output whatever) runs once more.
      if [ ! -s "$work/windows.out" ] && [ ! -s "$work/windows.err" ]; then
        echo "compare_windows: wine did not start qlix_gen.exe for seed $seed with $settings" \
          "(no output); running it once more"
        retried=$((retried + 1))
        run_windows || { echo "qlix_gen.exe failed again:"; cat "$work/windows.err"; failures=$((failures + 1)); }
      else
        echo "qlix_gen.exe failed for seed $seed with $settings:"
        cat "$work/windows.out" "$work/windows.err"
        failures=$((failures + 1))
      fi
    fi
    for file in map_prev.txt out.map; do
      if ! cmp -s "$work/linux/$file" "$work/windows/$file"; then
        echo "DIFFERENT: $file for seed $seed with $settings"
        failures=$((failures + 1))
      fi
    done
  done
done
if [ "$failures" -ne 0 ]; then
  echo "$failures files differ between the Linux and Windows builds"
  exit 1
fi
echo "Linux and Windows builds wrote the same bytes"
[ "$retried" -eq 0 ] || echo "compare_windows: $retried runs started a second time because wine did not start them"
