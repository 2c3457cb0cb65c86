#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the Windows programs of the one Windows build (tools/windows_env.sh) twice, as the zip a player unpacks and runs and
# as the installer Quellix-VERSION-win64.exe, and prints both paths. Then checks what a player
# gets: stripped programs and DLLs (no debug sections, the unpacked zip at most 25 MB),
# Quellix.exe's icon and version resource, the licence and notices in both, and under wine
# a silent install, the installed program answering and starting with its files in AppData,
# and a silent uninstall that leaves nothing of the install behind.
# Qt for Windows: see tools/windows_env.sh.
set -eu
cd "$(dirname "$0")/.."
. tools/windows_env.sh
fail() { echo "windows_package: $*" >&2; exit 1; }
windows_prepare >&2
rm -rf "$build/package"
(cd "$build" && cpack -G "ZIP;NSIS" >&2)
zip=$(ls "$build"/package/Quellix-*-win64.zip)
installer=$(ls "$build"/package/Quellix-*-win64.exe)
echo "$zip"
echo "$installer"

# The unpacked zip.
unpacked=$build/package/unpacked
rm -rf "$unpacked" && mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
folder=$(ls -d "$unpacked"/Quellix-*-win64)
for file in Quellix.exe qlix_gen.exe qlix_render_preview.exe dofile.txt help.txt LICENSE \
            THIRD-PARTY.md CHANGELOG.md; do
  [ -f "$folder/$file" ] || fail "the zip has no $file"
done
# At most 25 MB unpacked with the DLLs of tools/build_qt_mingw.sh, which builds Qt for size;
# another Qt's DLLs (as CI's older archive) are larger, and their size is only reported.
size=$(du -sb "$folder" | cut -f1)
size_limit=$((25 * 1024 * 1024))
if [ -f "$qt_dir/quellix-recipe.txt" ]; then
  [ "$size" -le "$size_limit" ] || fail "the unpacked zip takes $size bytes, over 25 MB"
elif [ "$size" -gt "$size_limit" ]; then
  echo "windows_package: the unpacked zip takes $size bytes, over 25 MB with a Qt that" \
    "tools/build_qt_mingw.sh did not build for size" >&2
fi
find "$folder" \( -name '*.exe' -o -name '*.dll' \) | while read -r binary; do
  if x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug'; then
    fail "$binary has debug sections"
  fi
done
x86_64-w64-mingw32-objdump -h "$folder/Quellix.exe" | grep -q ' \.rsrc' ||
  fail "Quellix.exe has no resources"
# The version resource's texts are UTF-16: without their zero bytes a key runs into its value.
version=$(sed -n 's/^project(Quellix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tr -d '\000' <"$folder/Quellix.exe" | grep -aq "ProductVersion$version" ||
  fail "Quellix.exe has no version resource for $version"
echo "windows_package: the unpacked zip takes $size bytes; no debug sections" >&2

# The installer under wine, in a prefix of its own: what the uninstall must leave is a prefix
# in which nothing but the installer ran, and the first start must find no files of the tests.
installer_prefix=$windows_root/wineprefix-installer
rm -rf "$installer_prefix"
(
  WINEPREFIX=$installer_prefix
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  unset DISPLAY
  wine=$(command -v wine64 || true)
  [ -n "$wine" ] || wine=/usr/lib/wine/wine64
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=wineserver
  trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w' EXIT
  "$wine" wineboot -i >/dev/null 2>&1 || true
  "$wineserver" -w
  drive_c=$WINEPREFIX/drive_c
  "$wine" "$(printf 'Z:%s' "$installer" | tr / '\\')" /S >/dev/null 2>&1 || true
  "$wineserver" -w
  installed="$drive_c/Program Files/Quellix"
  for file in Quellix.exe qlix_gen.exe dofile.txt help.txt LICENSE THIRD-PARTY.md CHANGELOG.md \
              Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer put no $file into Program Files\\Quellix"
  done
  find "$drive_c" -path '*Start Menu*' -name 'Quellix.lnk' | grep -q . ||
    fail "the installer made no Start-menu entry"
  answer=$("$wine" 'C:\Program Files\Quellix\Quellix.exe' --version 2>/dev/null | tr -d '\r')
  [ "$answer" = "Quellix $version" ] || fail "the installed Quellix.exe answered '$answer'"
  # Quellix.com beside Quellix.exe, in the zip and installed: a command prompt runs it for a
  # typed "Quellix" and has its answer before the prompt goes on.
  [ -f "$folder/Quellix.com" ] || fail "the zip has no Quellix.com"
  answer=$(cd "$installed" && "$wine" cmd /c 'Quellix --version & echo AFTER' 2>/dev/null |
           tr -d '\r' | tr '\n' ' ')
  [ "$answer" = "Quellix $version AFTER " ] ||
    fail "Quellix typed in a command prompt in Program Files\\Quellix answered '$answer'"
  # Its first start (offscreen; it waits on its question for the folders until it is ended,
  # here once it wrote dofile.txt and config.txt, or after 20 s): its files go to the user's
  # AppData, none into Program Files.
  QT_QPA_PLATFORM=offscreen timeout 20 "$wine" 'C:\Program Files\Quellix\Quellix.exe' \
    </dev/null >/dev/null 2>&1 &
  window=$!
  tries=0
  while [ "$tries" -lt 200 ] && kill -0 "$window" 2>/dev/null &&
        [ "$(find "$drive_c/users" -ipath '*/AppData/Roaming/Quellix/*' \
               \( -name dofile.txt -o -name config.txt \) | wc -l)" -lt 2 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  "$wineserver" -k 2>/dev/null || true
  wait "$window" 2>/dev/null || true
  "$wineserver" -w
  user_files=$(find "$drive_c/users" -ipath '*/AppData/Roaming/Quellix' -type d)
  for file in dofile.txt config.txt; do
    [ -f "$user_files/$file" ] || fail "the installed Quellix wrote no AppData\\Quellix\\$file"
  done
  [ ! -e "$installed/config.txt" ] || fail "the installed Quellix wrote into Program Files"
  echo "windows_package: the installed Quellix keeps its files in AppData:" \
    "$(ls "$user_files" | tr '\n' ' ')" >&2
  "$wine" 'C:\Program Files\Quellix\Uninstall.exe' /S >/dev/null 2>&1 || true
  "$wineserver" -w
  # Wine's own temporary copies of the uninstaller and the player's files aside, no path names
  # Quellix any more; the player's files stay.
  left=$(cd "$drive_c" && find . | grep -iv '^\./users/[^/]*/\(appdata/local/\)\?temp/' |
         grep -iv '^\./users/[^/]*/appdata/roaming/quellix' | grep -i quellix || true)
  [ -z "$left" ] || fail "the uninstaller left: $left"
  [ -f "$user_files/dofile.txt" ] || fail "the uninstaller took the player's own files"
)
rm -rf "$installer_prefix"
echo "windows_package: the installer installs, runs and uninstalls under wine" >&2
