#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# How much of a core the real program takes while it waits for a membrane: starts kestrom
# in an Xvfb X server on the simulated modules that never see a membrane, presses R (Run,
# with "Waiting for membrane" on, as by default), lets the wait settle for a second, then
# reads the process's user and system time from /proc over SECONDS seconds (default 10).
# Then it presses Escape and tells how long the window took to show the run stopped.
# Usage: bench/wait_cpu.sh PATH_TO_KESTROM [SECONDS]
set -euo pipefail
program=$(realpath "$1")
seconds=${2:-10}
for tool in xvfb-run xdotool xauth; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
program=$1
seconds=$2
QT_QPA_PLATFORM=xcb "$program" --simulate=no-membrane >"$PWD/program.log" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Kestrom$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no window"; cat "$PWD/program.log"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
sleep 0.5
ticks=$(getconf CLK_TCK)
times() { awk '{print $14, $15}' "/proc/$pid/stat"; }
xdotool key r
sleep 1
read -r u0 s0 < <(times)
t0=$(date +%s.%N)
sleep "$seconds"
read -r u1 s1 < <(times)
t1=$(date +%s.%N)
awk -v u="$((u1 - u0))" -v s="$((s1 - s0))" -v t0="$t0" -v t1="$t1" -v hz="$ticks" 'BEGIN {
  wall = t1 - t0
  printf "waiting: %.1f %% of a core (user %.1f %%, system %.1f %%) over %.1f s\n",
         100 * (u + s) / hz / wall, 100 * u / hz / wall, 100 * s / hz / wall, wall }'
# Escape ends the wait and stops the run: the process is idle again once it has.
e0=$(date +%s%N)
xdotool key Escape
for _ in $(seq 1 200); do
  read -r a b < <(times)
  sleep 0.05
  read -r c d < <(times)
  [ $((c + d - a - b)) -le 0 ] && break
done
e1=$(date +%s%N)
echo "idle again $(( (e1 - e0) / 1000000 )) ms after Escape (50 ms sampling)"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
INSIDE
chmod +x "$work/inside.sh"
xvfb-run -a -s "-screen 0 1400x900x24" "$work/inside.sh" "$program" "$seconds"
