#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Every source file of the tree carries the licence notice in its first lines: the SPDX
# identifier of the GNU GPL, version 3 or later. Sample files and build trees are no
# sources. Usage: licence_notices.sh SOURCE_DIR
set -euo pipefail
cd "$1"
missing=$(find . \( -path ./build -o -path './build-*' -o -path ./.git -o -path ./tests/fixtures \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.sh' -o -name '*.py' \
  -o -name '*.cmake' -o -name CMakeLists.txt -o -name '*.js' -o -name '*.css' \) -print |
  while read -r f; do
    head -n 5 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || echo "$f"
  done)
if [ -n "$missing" ]; then
  echo "source files without the licence notice at the top:"
  echo "$missing"
  exit 1
fi
echo "every source file carries the licence notice"
