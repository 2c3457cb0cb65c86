#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build needs, when any is missing. With --all, also those of
# the other checks (tools/packages-checks.txt: the fuzzers, the Windows cross-build under wine,
# the package validators).
set -eu
cd "$(dirname "$0")/.."
lists="tools/packages.txt"
case "${1:-}" in
  "") ;;
  --all) lists="$lists tools/packages-checks.txt" ;;
  *) echo "usage: tools/setup.sh [--all]" >&2; exit 2 ;;
esac
missing=""
for package in $(cat $lists); do
  dpkg -s "$package" >/dev/null 2>&1 || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo_cmd=""; else sudo_cmd="sudo"; fi
$sudo_cmd apt-get update
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y $missing
