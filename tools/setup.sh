#!/bin/sh
# Installs the Debian packages the build needs, when any is missing.
set -eu
cd "$(dirname "$0")/.."
missing=""
for package in $(cat tools/packages.txt); do
  dpkg -s "$package" >/dev/null 2>&1 || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo_cmd=""; else sudo_cmd="sudo"; fi
$sudo_cmd apt-get update
DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y $missing
