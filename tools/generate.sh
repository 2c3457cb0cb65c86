#!/bin/sh
# Sets up what is missing, builds, and generates one level from the shipped dofile.txt in a
# scratch folder. Any arguments go to qlix_gen (a seed, an output name).
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
# Its own build folder, so its Release options never mix with the test build's.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target qlix_gen -j"$(nproc)"
out="${QLIX_OUT:-$(mktemp -d /tmp/quellix.XXXXXX)}"
mkdir -p "$out"
cp data/dofile.txt "$out/"
(cd "$out" && "$OLDPWD/build-release/generator/qlix_gen" "$@" >/dev/null) || true
echo "Level written to $out:"
ls -l "$out"
echo "Preview: $out/map_prev.txt (first line: $(head -n 1 "$out/map_prev.txt" | tr -d '\r'))"
