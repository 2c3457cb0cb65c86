#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program's icon from quellix.svg: the PNGs the window shows (icons/) and the
# Windows icon quellix.ico that Quellix.exe carries, and the installer's pictures. All are kept
# in the tree, so a build needs no SVG renderer; run this (it needs ImageMagick) after changing the SVG.
set -eu
cd "$(dirname "$0")"
sizes="16 24 32 48 64 128 256"
pngs=""
for size in $sizes; do
  png=icons/quellix-$size.png
  # No time stamps or other metadata inside, so the same SVG gives the same bytes.
  convert -background none -density $((size * 3)) quellix.svg -resize "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time "PNG32:$png"
  pngs="$pngs $png"
done
convert $pngs quellix.ico
# The installer's pictures (NSIS wants uncompressed 24-bit bitmaps), from the PNGs above: the
# icon on the header of each page (150x57), and on the welcome and finish pages' side panel
# (164x314) on the icon's own dark ground.
convert -size 150x57 xc:white icons/quellix-48.png -gravity east -geometry +6+0 -composite \
  -strip BMP3:installer_header.bmp
convert -size 164x314 xc:'#23272e' icons/quellix-128.png -gravity north -geometry +0+40 \
  -composite -strip BMP3:installer_side.bmp
