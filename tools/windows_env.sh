# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows scripts (windows_test.sh, compare_windows.sh, windows_package.sh):
# Qt for Windows, GoogleTest for mingw, one wine prefix, and one cross build of everything
# that all three use (windows_prepare). Everything lands in build-windows/ of the source tree.
#   QLIX_WINDOWS_QT: Qt 6.4.2 for mingw-w64, as its .tar.xz archive or an unpacked folder
#   (the folder holding lib/cmake/Qt6, or one holding qt-mingw/). Unset: Qt is built from
#   Debian's qt6-base source by tools/build_qt_mingw.sh into a cache folder (slow, once).

windows_root=$(pwd)/build-windows
mkdir -p "$windows_root"

windows_log() { echo "windows: $*" >&2; }

# Sets qt_dir to a folder holding lib/cmake/Qt6.
windows_find_qt() {
  if [ -n "${QLIX_WINDOWS_QT:-}" ]; then
    if [ -d "$QLIX_WINDOWS_QT" ]; then
      qt_dir=$(cd "$QLIX_WINDOWS_QT" && pwd)
      [ -d "$qt_dir/lib/cmake/Qt6" ] || qt_dir=$qt_dir/qt-mingw
    elif [ -f "$QLIX_WINDOWS_QT" ]; then
      archive=$(cd "$(dirname "$QLIX_WINDOWS_QT")" && pwd)/$(basename "$QLIX_WINDOWS_QT")
      stamp="$archive $(stat -c '%s %Y' "$archive")"
      if [ "$(cat "$windows_root/qt/unpacked-from" 2>/dev/null)" != "$stamp" ]; then
        windows_log "unpacking $archive"
        rm -rf "$windows_root/qt" && mkdir -p "$windows_root/qt"
        tar xJf "$archive" -C "$windows_root/qt"
        echo "$stamp" > "$windows_root/qt/unpacked-from"
      fi
      qt_dir=$windows_root/qt/qt-mingw
    else
      echo "QLIX_WINDOWS_QT names neither a file nor a folder: $QLIX_WINDOWS_QT" >&2
      exit 1
    fi
  else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/quellix/qt6.4.2-mingw
    qt_dir=$cache/qt-mingw
    if [ ! -d "$qt_dir/lib/cmake/Qt6" ]; then
      windows_log "building Qt for Windows into $cache (once; this takes a while)"
      windows_prepare_qt_recipe
      tools/build_qt_mingw.sh "$cache" "$cache/qt6.4.2-mingw-w64-x86_64.tar.xz" >&2
    fi
  fi
  if [ ! -f "$qt_dir/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "No Qt for Windows in $qt_dir (lib/cmake/Qt6 is missing)" >&2
    exit 1
  fi
}

# What the Qt recipe needs: its tools and a source entry for Debian's qt6-base.
windows_prepare_qt_recipe() {
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=""; else sudo_cmd="sudo"; fi
  if ! grep -rqs '^deb-src .*bookworm main' /etc/apt/sources.list /etc/apt/sources.list.d/ &&
     ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/; then
    # The same keyring as Debian's own entry, so apt takes both.
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      $sudo_cmd tee /etc/apt/sources.list.d/quellix-qt-source.sources >/dev/null
  fi
  $sudo_cmd apt-get update >&2
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y dpkg-dev ninja-build xz-utils >&2
}

# The mingw runtime DLLs' folders, for WINEPATH.
windows_runtime_dirs() {
  for dll in libstdc++-6.dll libwinpthread-1.dll; do
    dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")"
  done
}

# wine64 and a prefix of our own, made before anything runs in it.
windows_wine() {
  wine=$(command -v wine64 || true)
  [ -n "$wine" ] || wine=/usr/lib/wine/wine64
  [ -x "$wine" ] || wine=$(command -v wine)
  export WINEPREFIX="$windows_root/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    windows_log "making the wine prefix $WINEPREFIX"
    DISPLAY= "$wine" wineboot -i >/dev/null 2>&1 || true
  fi
  wineserver=$(dirname "$wine")/wineserver
  [ -x "$wineserver" ] || wineserver=wineserver
  "$wineserver" -w
  # One server for the whole run: left to itself it ends when no program runs for a moment,
  # and a test program starting just then loses its connection.
  "$wineserver" -p || true
  # Killed at the end and waited for: a server still ending writes the prefix's *.reg files.
  trap '"$wineserver" -k 2>/dev/null || true; "$wineserver" -w' EXIT
  # Wine's background services start with the first program and live as long as the server;
  # started here, they hold no test program's output open.
  DISPLAY= "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
  winepath=""
  for dir in ${qt_dir:+"$qt_dir/bin"} $(windows_runtime_dirs); do
    winepath="$winepath${winepath:+;}Z:$(printf '%s' "$dir" | tr / '\\')"
  done
  export WINEPATH="$winepath"
}

# GoogleTest for mingw, from Debian's sources in /usr/src/googletest.
windows_build_googletest() {
  gtest_dir=$windows_root/googletest
  [ -f "$gtest_dir/lib/cmake/GTest/GTestConfig.cmake" ] && return 0
  cmake -S /usr/src/googletest -B "$windows_root/googletest-build" \
    -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$gtest_dir" >/dev/null
  cmake --build "$windows_root/googletest-build" -j"${QLIX_JOBS:-$(nproc)}" >/dev/null
  cmake --install "$windows_root/googletest-build" >/dev/null
}

# windows_build FOLDER [TARGET...]: configures build-windows/FOLDER (every program and test
# suite, Release, warnings as errors) and builds the targets named, or everything. Sets build.
windows_build() {
  build=$windows_root/$1
  shift
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$(pwd)/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQLIX_WERROR=ON "-DCMAKE_PREFIX_PATH=$qt_dir;$windows_root/googletest" \
    >/dev/null
  if [ $# -gt 0 ]; then set -- --target "$@"; fi
  cmake --build "$build" -j"${QLIX_JOBS:-$(nproc)}" "$@"
}

# windows_prepare [TARGET...]: Qt, GoogleTest, the wine prefix and the one Windows build
# (build-windows/build) that the tests, the byte comparison and the packages share.
windows_prepare() {
  windows_find_qt
  windows_build_googletest
  windows_wine
  # The test programs are listed under wine as they are built: offscreen, no display.
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY
  windows_build build "$@"
}
