#!/usr/bin/env bash
# Sets up, builds and starts Kestrom. Arguments are passed to the program
# (for example ./run.sh --simulate=break).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --run-only
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROM_TESTS=OFF >/dev/null
cmake --build build/release --target kestrom
exec build/release/bin/kestrom "$@"
