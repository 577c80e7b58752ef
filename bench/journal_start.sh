#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The start-up of the real program with COUNT recordings left behind (default 500), in an
# Xvfb X server with a window manager: the time from the start of the process until its
# main window is on screen, every question before it answered by Escape (xdotool, as soon
# as a box captioned Kestrom is the active window), and how many boxes that took.
# Usage: bench/journal_start.sh BUILD_DIR [COUNT]     (BUILD_DIR/bin/kestrom)
set -euo pipefail
build=$(realpath "$1")
count=${2:-500}
for tool in xvfb-run xdotool openbox python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/state" "$work/runtime" "$work/run"
mkdir -p -m 700 "$work/state/kestrom/journal"
# Journals of a method and no points, laid out as journal/README.md describes them.
python3 - "$work/state/kestrom/journal" "$count" <<'PY'
import os, struct, sys, zlib
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    head = b"KESTROMJ" + struct.pack("<HHiiq", 1, 64, 16100, 0, 1704067200 + i)
    head += b"bench".ljust(32, b"\0")
    head += struct.pack("<I", zlib.crc32(head))
    method = bytearray(732)
    method[2 * 64:2 * 64 + 5] = b"Bench"  # the name, the third header text of 64 bytes
    record = struct.pack("<IH", len(method), 1) + bytes(method)
    record += struct.pack("<I", zlib.crc32(record))
    name = os.path.join(folder, "kestrom-20240101-000000-1-%d.journal" % i)
    with open(name, "wb") as f:
        f.write(head + record)
    os.chmod(name, 0o600)
PY
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
kestrom=$1
openbox --sm-disable >/dev/null 2>&1 &
sleep 1
t0=$(date +%s%N)
QT_QPA_PLATFORM=xcb "$kestrom" --simulate >/dev/null 2>&1 &
pid=$!
answered=0
last=""
while kill -0 "$pid" 2>/dev/null; do
  # The main window is the tall one; the boxes before it are small.
  for id in $(xdotool search --onlyvisible --name '^Kestrom$' 2>/dev/null); do
    h=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {split($2, a, "x"); print a[2]}')
    if [ "${h:-0}" -gt 450 ]; then
      echo "main window after $((($(date +%s%N) - t0) / 1000000)) ms; $answered boxes answered"
      kill "$pid"
      exit 0
    fi
  done
  active=$(xdotool getactivewindow 2>/dev/null || true)
  if [ -n "$active" ] && [ "$active" != "$last" ] &&
    [ "$(xdotool getwindowname "$active" 2>/dev/null)" = Kestrom ]; then
    xdotool key Escape
    answered=$((answered + 1))
    last=$active
  fi
done
echo "the program ended before its main window showed"
exit 1
INSIDE
chmod +x "$work/inside.sh"
cd "$work/run"
XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/state" \
  timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inside.sh" "$build/bin/kestrom"
