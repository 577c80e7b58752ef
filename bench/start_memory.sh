#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Start-up time and resident memory of the real program against an empty Qt main window,
# each started in an Xvfb X server RUNS times (default 5): the time from the start of the
# process to its window being on screen (polled every 5 ms), and VmRSS two seconds later.
# Then kestrom opens an experiment of 16,100 points through its Open dialog (F2, the file
# name typed) and its VmRSS is read again once the caption shows the file.
# Usage: bench/start_memory.sh BUILD_DIR [RUNS]     (BUILD_DIR/bin/kestrom and
#        BUILD_DIR/bench/empty_window, built with the benchmarks)
set -euo pipefail
build=$(realpath "$1")
runs=${2:-5}
here=$(dirname "$(realpath "$0")")
for tool in xvfb-run xdotool xauth python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$here/make_experiment.py" "$work/points.frm" 16100

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
build=$1; runs=$2; file=$3
rss() { awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# Starts "$@"; sets ms to the milliseconds until a window named $name is visible, and pid.
start() {
  local name=$1; shift
  local t0; t0=$(date +%s%N)
  QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 &
  pid=$!
  ms=never
  for _ in $(seq 1 2000); do
    if xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; then
      ms=$(( ($(date +%s%N) - t0) / 1000000 )); return 0
    fi
    sleep 0.005
  done
}
for program in empty kestrom; do
  times=""; sizes=""
  for _ in $(seq 1 "$runs"); do
    if [ "$program" = empty ]; then
      start '^Empty$' "$build/bench/empty_window"
    else
      start '^Kestrom$' "$build/bin/kestrom" --simulate
    fi
    sleep 2
    times="$times $ms"; sizes="$sizes $(rss "$pid")"
    kill "$pid"; wait "$pid" 2>/dev/null
  done
  echo "$program: start ms$times; rss MiB$sizes"
done
start '^Kestrom$' "$build/bin/kestrom" --simulate
sleep 1
window=$(xdotool search --onlyvisible --name '^Kestrom$' | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.3
xdotool key F2
sleep 1.5
xdotool type --delay 5 "$file"
xdotool key Return
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name 'points' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
caption=$(xdotool getwindowname "$window" 2>/dev/null || true)
echo "kestrom with the file open (caption \"$caption\"): rss MiB $(rss "$pid")"
kill "$pid"; wait "$pid" 2>/dev/null
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1400x900x24" "$work/inside.sh" "$build" "$runs" "$work/points.frm"
