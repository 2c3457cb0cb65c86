#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's pictures, made again by the programs of a build and compared with docs/:
#   docs/level.png                 qlix_render_preview of `qlix_gen 1234` with data/dofile.txt
#   docs/main_window.png           the main window as it opens (offscreen)
#   docs/level_picture_window.png  the level picture window on that preview
# usage: readme_pictures.sh [--update] [BUILD_DIR]   (BUILD_DIR: build)
# Ends with status 1, naming the pictures, when any differs; --update writes them into docs/.
set -eu
cd "$(dirname "$0")/.."
update=no
if [ "${1:-}" = "--update" ]; then update=yes; shift; fi
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp data/dofile.txt "$work/"
(cd "$work" && "$build/generator/qlix_gen" 1234 quellix.map </dev/null >/dev/null)
mkdir "$work/pictures"
QT_QPA_PLATFORM=offscreen "$build/frontend/levelpicture/qlix_render_preview" \
  "$work/map_prev.txt" "$work/pictures/level.png"
QT_QPA_PLATFORM=offscreen "$build/tests/levelpicture/qlix_screenshots" "$work/pictures" \
  "$work/map_prev.txt" 2>/dev/null

differ=""
for picture in level.png main_window.png level_picture_window.png; do
  if ! cmp -s "$work/pictures/$picture" "docs/$picture"; then
    differ="$differ docs/$picture"
    [ "$update" = no ] || cp "$work/pictures/$picture" "docs/$picture"
  fi
done
if [ -n "$differ" ] && [ "$update" = no ]; then
  echo "readme_pictures: these differ from what the programs show now:$differ" >&2
  echo "readme_pictures: look at them and run tools/readme_pictures.sh --update" >&2
  exit 1
fi
[ -z "$differ" ] || echo "readme_pictures: updated$differ"
