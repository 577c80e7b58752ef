#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Runs every libFuzzer target in DIR for SECONDS each, two at a time; fails on any finding.
set -euo pipefail
dir=$(cd "$1" && pwd)
seconds=$2
shopt -s nullglob
targets=("$dir"/fuzz_*)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $dir"; exit 1; }
src=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
pids=()
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -d "$src/corpus/$name" ]; then cp "$src/corpus/$name"/* "$corpus"/ 2>/dev/null || true; fi
  (
    cd "$work"
    if "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" \
        >"$work/$name.log" 2>&1; then
      echo "$name: $(grep -Eo 'Done [0-9]+ runs' "$work/$name.log" | tail -1)"
    else
      echo "$name: FINDING"; tail -40 "$work/$name.log"; exit 1
    fi
  ) &
  pids+=($!)
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
