#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, and generates one level in out/ (or the folder QLIX_OUT
# names), from the dofile.txt there: a copy of data/dofile.txt made when it has none, so edits
# to it are kept. Any arguments go to qlix_gen (a seed, an output name, a third to pause); an
# output name the generator takes (two characters or more) gets ".map" when it has none, so
# the compile tools find it.
# Shows the level's picture and qlix_gen's exit status, and ends with that status.
set -eu
caller=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
# QLIX_BUILD names a build folder that already holds the programs: then nothing is set up or
# built (the tests run this script on their own build).
build="${QLIX_BUILD:-}"
if [ -z "$build" ]; then
  tools/setup.sh
  # The folder and options of tools/test.sh, so that either command's build serves the other.
  cmake -S . -B build -DQLIX_WERROR=ON >/dev/null
  cmake --build build --target qlix_gen qlix_render_preview -j"${QLIX_JOBS:-$(nproc)}"
  build="$root/build"
fi
case "$build" in /*) ;; *) build="$caller/$build" ;; esac
out="${QLIX_OUT:-$root/out}"
case "$out" in /*) ;; *) out="$caller/$out" ;; esac
if [ $# -ge 2 ]; then
  seed=$1
  name=$2
  shift 2
  case "$name" in
    *.[mM][aA][pP]) ;;
    ?*?) name="$name.map" ;;
  esac
  set -- "$seed" "$name" "$@"
fi
mkdir -p "$out"
[ -e "$out/dofile.txt" ] || cp data/dofile.txt "$out/"
# A preview left by an earlier run must not pass for this run's.
rm -f "$out/map_prev.txt"
echo "Generating in $out (settings: $out/dofile.txt)"
status=0
(cd "$out" && "$build/generator/qlix_gen" "$@") || status=$?
echo "qlix_gen exit status: $status"
if [ "$status" -ne 0 ]; then
  echo "qlix_gen failed; see its message above."
  exit "$status"
fi
name=$(head -n 1 "$out/map_prev.txt" | tr -d '\r')
case "$name" in /*) echo "Level: $name" ;; *) echo "Level: $out/$name" ;; esac
echo "Preview: $out/map_prev.txt"
render="$build/frontend/levelpicture/qlix_render_preview"
if [ -x "$render" ]; then
  if "$render" "$out/map_prev.txt" "$out/level.png"; then
    echo "Picture: $out/level.png"
  else
    echo "The picture could not be drawn; the level is made."
  fi
fi
