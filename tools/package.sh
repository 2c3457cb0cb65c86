#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Linux packages and prints their paths: a .deb (programs in /usr/bin, the
# shipped files in /usr/share/quellix, menu entry, icon, metadata) and a .tar.gz of the
# portable folder.
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
# dpkg-shlibdeps finds the packages of the libraries the programs link; CPack asks file
# which files are programs.
missing=""
for package in dpkg-dev file; do
  dpkg -s "$package" >/dev/null 2>&1 || missing="$missing $package"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=""; else sudo_cmd="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y $missing >&2
fi
# Debian's hardening flags, as its own packages are built: fortified functions, stack
# protection, read-only relocations bound at start. CMake reads no CPPFLAGS, so the
# preprocessor's go with the compiler's.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cxx_flags="$(flags CPPFLAGS) $(flags CXXFLAGS)"
ld_flags=$(flags LDFLAGS)
for layout in system portable; do
  build="build-package-$layout"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQLIX_BUILD_TESTS=OFF \
    -DQLIX_INSTALL_LAYOUT="$layout" -DCMAKE_CXX_FLAGS="$cxx_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ld_flags" >/dev/null
  cmake --build "$build" -j"$(nproc)" >/dev/null
  (cd "$build" && cpack >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
done
ls "$PWD"/build-package-system/quellix_*.deb "$PWD"/build-package-portable/quellix-*.tar.gz
