#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The one Release build that the packages, the benchmarks and the Windows comparison's Linux
# side share, in build-release/: Debian's hardening flags, as its own packages are built
# (fortified functions, stack protection, read-only relocations bound at start), with the
# benchmarks and without the tests. Builds the targets named, or everything.
#   usage: tools/build_release.sh [TARGET...]      (QLIX_JOBS: parallel jobs, nproc unless set)
set -eu
cd "$(dirname "$0")/.."
tools/setup.sh
if ! command -v dpkg-buildflags >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=""; else sudo_cmd="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y dpkg-dev >&2
fi
# CMake reads no CPPFLAGS, so the preprocessor's go with the compiler's.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQLIX_BUILD_TESTS=OFF \
  -DQLIX_BUILD_BENCHMARKS=ON -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
if [ $# -gt 0 ]; then set -- --target "$@"; fi
cmake --build build-release -j"${QLIX_JOBS:-$(nproc)}" "$@"
