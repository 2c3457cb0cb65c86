#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the packages and checks them as a player's machine would see them: the validators,
# an install by apt-get, the generator from PATH, the front end's files in a user's own data
# folder and nowhere in /usr, the working-folder test as a user whom permissions stop, and
# the removal. Run as root on a Debian 12 machine that may install and remove the package.
set -eu
cd "$(dirname "$0")/.."
fail() { echo "check_packages: $*" >&2; exit 1; }

paths=$(tools/package.sh)
deb=$(echo "$paths" | grep '\.deb$')
tgz=$(echo "$paths" | grep '\.tar\.gz$')
echo "$deb"
echo "$tgz"

work=$(mktemp -d)
user=quellixcheck
installed=no
cleanup() {
  rm -rf "$work"
  if [ "$installed" = yes ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y quellix >/dev/null 2>&1 || true
  fi
  if id "$user" >/dev/null 2>&1; then userdel -r "$user" >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT
chmod 755 "$work"

# The validators, on the files as the package holds them.
dpkg-deb -x "$deb" "$work/deb"
desktop-file-validate "$work/deb/usr/share/applications/quellix.desktop"
appstreamcli validate --no-net "$work/deb/usr/share/metainfo/org.quellix.Quellix.metainfo.xml"
lintian --fail-on error "$deb"
# Built with Debian's hardening flags: no hardening tag at any level.
hardening=$(lintian --pedantic -I "$deb" 2>/dev/null | grep 'hardening-' || true)
[ -z "$hardening" ] || fail "lintian finds hardening tags: $hardening"
# The licence, the notices and the changelog in both packages.
for file in LICENSE THIRD-PARTY.md CHANGELOG.md copyright; do
  [ -f "$work/deb/usr/share/doc/quellix/$file" ] || fail "the .deb has no doc/quellix/$file"
done

# The portable folder holds the programs and the shipped files in one folder.
tar -xzf "$tgz" -C "$work"
for file in Quellix qlix_gen qlix_render_preview dofile.txt help.txt LICENSE THIRD-PARTY.md \
            CHANGELOG.md; do
  [ -f "$work"/quellix-*/"$file" ] || fail "the .tar.gz has no $file"
done

DEBIAN_FRONTEND=noninteractive apt-get install -y "$(realpath "$deb")"
installed=yes

# Every program names the release's version, the window without opening one.
version=$(dpkg-deb -f "$deb" Version)
for program in quellix qlix_gen qlix_render_preview; do
  answer=$(env -u DISPLAY "$program" --version </dev/null)
  case "$answer" in
    *" $version") ;;
    *) fail "$program --version answered '$answer', not version $version" ;;
  esac
done

# The generator from PATH, in an empty folder.
mkdir "$work/empty"
(cd "$work/empty" && qlix_gen 1 check.map </dev/null >/dev/null)
[ -s "$work/empty/check.map" ] || fail "qlix_gen wrote no level"
[ -s "$work/empty/map_prev.txt" ] || fail "qlix_gen wrote no map_prev.txt"

# The front end as a user: its files in that user's data folder, none in /usr.
# A fresh user each time: one left by an interrupted run goes first.
if id "$user" >/dev/null 2>&1; then userdel -r "$user" >/dev/null 2>&1 || true; fi
useradd -m "$user"
home=$(getent passwd "$user" | cut -d: -f6)
stamp="$work/stamp"
touch "$stamp"
data="$home/.local/share/Quellix"
# A first start: the window stays open (asking for the game and the tools), so it is ended
# once it wrote the files named, or after 10 s.
first_start() {
  program=$1
  shift
  runuser -u "$user" -- env QT_QPA_PLATFORM=offscreen HOME="$home" \
    timeout 10 "$program" </dev/null >/dev/null 2>&1 &
  window=$!
  tries=0
  while [ "$tries" -lt 100 ] && kill -0 "$window" 2>/dev/null; do
    missing=no
    for file in "$@"; do [ -f "$file" ] || missing=yes; done
    [ "$missing" = yes ] || break
    sleep 0.1
    tries=$((tries + 1))
  done
  kill "$window" 2>/dev/null || true
  wait "$window" 2>/dev/null || true
}
first_start quellix "$data/dofile.txt" "$data/config.txt"
for file in dofile.txt config.txt; do
  [ -f "$data/$file" ] || fail "quellix wrote no $data/$file"
done
cmp "$data/dofile.txt" /usr/share/quellix/dofile.txt || fail "dofile.txt is not the shipped one"
written=$(find /usr -newer "$stamp" \( -user "$user" -o -name config.txt -o -name map_prev.txt \) \
  2>/dev/null || true)
[ -z "$written" ] || fail "quellix wrote into /usr: $written"

# The portable folder runs where it is unpacked, with its files beside the programs.
chown -R "$user" "$work"/quellix-*
portable=$(ls -d "$work"/quellix-*/)
first_start "$portable/Quellix" "$portable/config.txt"
[ -f "$portable/config.txt" ] || fail "the portable Quellix wrote no config.txt beside it"

# The read-only folder test needs a user that permissions stop.
tests=build/tests/frontend/frontend_core_tests
if [ -x "$tests" ]; then
  cp "$tests" "$work/frontend_core_tests"
  output=$(cd "$work" && runuser -u "$user" -- env TMPDIR="$home" \
    ./frontend_core_tests --gtest_filter='WorkingFolderTest.*')
  echo "$output" | tail -n 3
  echo "$output" | grep -q SKIPPED && fail "the working-folder tests were skipped"
fi

DEBIAN_FRONTEND=noninteractive apt-get remove -y quellix
installed=no
[ ! -e /usr/bin/quellix ] || fail "/usr/bin/quellix is left after the removal"
echo "check_packages: all checks passed"
