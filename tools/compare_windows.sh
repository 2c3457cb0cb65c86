#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds qlix_gen.exe with mingw-w64, runs it under wine on a few seeds and settings
# files, and checks that map_prev.txt and the .map match the Linux build's byte for byte.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
cmake -S . -B build-linux-gen -DCMAKE_BUILD_TYPE=Release -DQLIX_BUILD_FRONTEND=OFF -DQLIX_BUILD_TESTS=OFF >/dev/null
cmake --build build-linux-gen --target qlix_gen -j"$(nproc)"
cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DQLIX_BUILD_FRONTEND=OFF -DQLIX_BUILD_TESTS=OFF -DQLIX_WERROR=ON >/dev/null
cmake --build build-mingw --target qlix_gen -j"$(nproc)"

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine)
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
failures=0
for settings in data/dofile.txt tests/data/settings/nothing.txt tests/data/settings/realistic.txt \
                tests/data/settings/garbage.txt missing; do
  for seed in 1 42 777 123456789 4000000000; do
    for side in linux windows; do
      mkdir -p "$work/$side"
      rm -f "$work/$side"/*
      [ "$settings" = missing ] || cp "$settings" "$work/$side/dofile.txt"
    done
    (cd "$work/linux" && "$root/build-linux-gen/generator/qlix_gen" "$seed" out.map </dev/null >/dev/null)
    (cd "$work/windows" && "$wine" "$root/build-mingw/generator/qlix_gen.exe" "$seed" out.map </dev/null >/dev/null 2>&1)
    for file in map_prev.txt out.map; do
      if ! cmp -s "$work/linux/$file" "$work/windows/$file"; then
        echo "DIFFERENT: $file for seed $seed with $settings"
        failures=$((failures + 1))
      fi
    done
  done
done
rm -rf "$work"
if [ "$failures" -ne 0 ]; then
  echo "$failures files differ between the Linux and Windows builds"
  exit 1
fi
echo "Linux and Windows builds wrote the same bytes"
