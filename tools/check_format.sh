#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ file of the tree differs from what clang-format makes of it (.clang-format
# at the root). To mend: clang-format -i on the files it names.
set -eu
cd "$(dirname "$0")/.."
find generator settings platform frontend tests bench \( -name '*.cpp' -o -name '*.h' \) -print \
  | sort | xargs clang-format --dry-run -Werror
echo "clang-format: every C++ file is formatted"
# Every source file and script names its licence in its first lines.
missing=$(git ls-files '*.cpp' '*.h' '*.h.in' '*.rc.in' 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' \
  '*.sh' .ci/run | while read -r file; do
  head -3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$file"
done)
if [ -n "$missing" ]; then
  echo "these files lack the line 'SPDX-License-Identifier: GPL-3.0-or-later':" $missing >&2
  exit 1
fi
echo "SPDX: every source file names its licence"
