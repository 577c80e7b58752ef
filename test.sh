#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Sets up, builds and runs the whole test suite:
#   1. the main build (g++, warnings as errors): every test, benchmarks compiled;
#   2. the sanitizer build (clang-14, AddressSanitizer + UndefinedBehaviorSanitizer):
#      every test again, the window tests and the real program included, and the
#      libFuzzer targets, each run briefly.
# Fails when any step or test fails.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc)
fuzz_seconds=${KESTROM_FUZZ_SECONDS:-20}

echo "== main build"
# Optimised as the program is, without debug information; the tests with less optimisation.
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DKESTROM_TEST_COMPILE_OPTIONS="-O1" \
  -DCMAKE_CXX_COMPILER=g++ -DKESTROM_WERROR=ON -DKESTROM_BENCH=ON >/dev/null
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs" --timeout 600

echo "== sanitizer build"
# Line tables are all the sanitizers' reports need; the headers were checked by the main build.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DKESTROM_WERROR=ON -DKESTROM_WITH_UI=ON \
  -DKESTROM_SANITIZE=ON -DKESTROM_FUZZ=ON -DKESTROM_BENCH=OFF -DKESTROM_CHECK_HEADERS=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$PWD/tests/lsan_suppressions.txt \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs" --timeout 600

echo "== fuzz smoke runs (${fuzz_seconds} s each)"
fuzz/run_smoke.sh build/sanitize/fuzz "$fuzz_seconds"

echo "== all tests passed"
