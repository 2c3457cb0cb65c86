#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Linux packages from the one Release build (tools/build_release.sh) and prints
# their paths: a .deb of the system layout (programs in /usr/bin, the shipped files in
# /usr/share/quellix, menu entry, icon, metadata) and a .tar.gz of the portable folder.
set -eu
cd "$(dirname "$0")/.."
tools/build_release.sh >&2
# dpkg-shlibdeps finds the packages of the libraries the programs link; CPack asks file
# which files are programs.
if ! command -v file >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=""; else sudo_cmd="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y file >&2
fi
version=$(sed -n 's/^project(Quellix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
rm -f build-release/quellix_*.deb build-release/quellix-*.tar.gz
(cd build-release && cpack >cpack.log 2>&1) || { cat build-release/cpack.log >&2; exit 1; }
ls "$PWD"/build-release/quellix_"$version"_*.deb "$PWD"/build-release/quellix-"$version"-*.tar.gz
