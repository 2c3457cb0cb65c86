#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills qlix_gen and the window's saves (dofile.txt, config.txt, compile_profile.txt, through
# the window's own writer) at random moments, a few hundred times each, and checks what each
# kill leaves: every file is the complete old or the complete new one, the level the window
# offers has its own preview, and no temporary file outlives the next run that writes there.
#
#   tools/crash_test.sh [BUILD_DIR] [KILLS]    (build/ and 200 unless given)
#
# Builds qlix_gen and qlix_save_loop in BUILD_DIR first; exits non-zero on any fault.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
kills=${2:-200}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DQLIX_WERROR=ON >/dev/null
fi
cmake --build "$build" --target qlix_gen qlix_save_loop -j6 >/dev/null
gen=$(pwd)/$build/generator/qlix_gen
saver=$(pwd)/$build/tests/crash/qlix_save_loop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
fault() {
  echo "FAULT: $*"
  faults=$((faults + 1))
}

# A random pause of 0 to 29 ms: most kills land while the program writes, some before or after.
random_pause() { sleep "0.0$(printf '%02d' $((RANDOM % 30)))"; }

# Starts the command in the background, kills it after a random pause and waits for it.
kill_at_random() {
  "$@" </dev/null >/dev/null 2>&1 &
  local pid=$!
  random_pause
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

temporaries() { find "$1" -maxdepth 1 -name '.qlix-*.tmp' | sort; }

# The one reference file of $2 that $1 matches: a, b, or nothing.
which_version() {
  if cmp -s "$1" "$2/a/$3"; then echo a; elif cmp -s "$1" "$2/b/$3"; then echo b; fi
}

# ---- qlix_gen ----
refs=$work/gen_refs
mkdir -p "$refs/a" "$refs/b" "$work/gen"
for version in a b; do
  cp data/dofile.txt "$refs/$version/dofile.txt"
done
seed_a=1111
seed_b=2222
(cd "$refs/a" && "$gen" "$seed_a" quellix.map </dev/null >/dev/null)
(cd "$refs/b" && "$gen" "$seed_b" quellix.map </dev/null >/dev/null)
cp data/dofile.txt "$work/gen/dofile.txt"
(cd "$work/gen" && "$gen" "$seed_a" quellix.map </dev/null >/dev/null)

mixed=0
offered=0
previous_map=a
stale_seen=0
for i in $(seq 1 "$kills"); do
  if [ $((i % 2)) -eq 0 ]; then seed=$seed_a; else seed=$seed_b; fi
  left=$(temporaries "$work/gen")
  (cd "$work/gen" && kill_at_random "$gen" "$seed" quellix.map)
  map=$(which_version "$work/gen/quellix.map" "$refs" quellix.map)
  preview=$(which_version "$work/gen/map_prev.txt" "$refs" map_prev.txt)
  [ -n "$map" ] || fault "kill $i of qlix_gen: quellix.map is neither the old nor the new level"
  [ -n "$preview" ] || fault "kill $i of qlix_gen: map_prev.txt is neither the old nor the new preview"
  shown=$("$saver" offered "$work/gen")
  if [ -n "$shown" ]; then
    offered=$((offered + 1))
    [ "$map" = "$preview" ] || fault "kill $i of qlix_gen: the window offers $shown with the other run's preview"
  elif [ "$map" = "$preview" ]; then
    fault "kill $i of qlix_gen: a whole pair of one run is not offered"
  else
    mixed=$((mixed + 1))
  fi
  # What the run before left is gone once this run has written (it renamed its map into place).
  if [ -n "$left" ] && [ "$map" != "$previous_map" ]; then
    for file in $left; do
      [ ! -e "$file" ] || fault "kill $i of qlix_gen: $(basename "$file") outlived the next run"
    done
  fi
  [ -z "$left" ] || stale_seen=$((stale_seen + 1))
  previous_map=$map
done
(cd "$work/gen" && "$gen" "$seed_a" quellix.map </dev/null >/dev/null)
remaining=$(temporaries "$work/gen")
[ -z "$remaining" ] || fault "temporaries after a whole qlix_gen run: $remaining"
echo "qlix_gen: $kills kills checked; $offered left a pair the window" \
  "offers, $mixed a map and preview of two runs (not offered); $stale_seen left temporaries" \
  "for the next run, which removed them"

# ---- the window's saves ----
refs=$work/save_refs
mkdir -p "$refs/a" "$refs/b" "$work/save"
"$saver" write a "$refs/a"
"$saver" write b "$refs/b"
"$saver" write a "$work/save"
torn=0
stale_seen=0
previous=a
for i in $(seq 1 "$kills"); do
  left=$(temporaries "$work/save")
  # Each run's first save is the other version, so a change shows that it saved.
  if [ "$previous" = a ]; then first=b; else first=a; fi
  kill_at_random "$saver" loop "$first" "$work/save"
  for file in dofile.txt config.txt compile_profile.txt; do
    if [ -z "$(which_version "$work/save/$file" "$refs" "$file")" ]; then
      fault "kill $i of the saves: $file is neither the old nor the new one"
      torn=$((torn + 1))
    fi
  done
  now=$(which_version "$work/save/dofile.txt" "$refs" dofile.txt)
  if [ -n "$left" ] && [ "$now" != "$previous" ]; then
    for file in $left; do
      [ ! -e "$file" ] || fault "kill $i of the saves: $(basename "$file") outlived the next run"
    done
  fi
  [ -z "$left" ] || stale_seen=$((stale_seen + 1))
  previous=${now:-$previous}
done
"$saver" write b "$work/save"
remaining=$(temporaries "$work/save")
[ -z "$remaining" ] || fault "temporaries after a whole save: $remaining"
for file in dofile.txt config.txt compile_profile.txt; do
  cmp -s "$work/save/$file" "$refs/b/$file" || fault "$file is not the last save"
done
echo "saves: $kills kills checked of dofile.txt, config.txt and compile_profile.txt saved in a loop;" \
  "$torn files torn; $stale_seen runs found temporaries of the one before, removed by its" \
  "first save"

if [ "$faults" -ne 0 ]; then
  echo "crash test: $faults faults"
  exit 1
fi
echo "crash test: no faults in $((kills * 2)) kills"
