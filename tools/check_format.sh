#!/bin/sh
# Fails when a C++ file of the tree differs from what clang-format makes of it (.clang-format
# at the root). To mend: clang-format -i on the files it names.
set -eu
cd "$(dirname "$0")/.."
find generator settings platform frontend tests bench \( -name '*.cpp' -o -name '*.h' \) -print \
  | sort | xargs clang-format --dry-run -Werror
echo "clang-format: every C++ file is formatted"
