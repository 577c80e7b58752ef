#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Starts the real program in a real X server (Xvfb) in an empty temporary directory,
# waits for its window captioned "Kestrom", chooses File > Exit by keystrokes and checks
# that the program ends with exit status 0. Every wait is bounded, so CI cannot hang.
# Usage: smoke_test.sh PATH_TO_KESTROM
set -euo pipefail
program=$(realpath "$1")
for tool in xvfb-run xdotool xauth; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Journals of recordings go to the test's own state directory, never the machine's home.
export XDG_STATE_HOME="$work/state"

# The part that runs inside the X server.
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
program=$1
QT_QPA_PLATFORM=xcb "$program" >"$PWD/program.log" 2>&1 &
pid=$!
visible() { xdotool search --onlyvisible --name '^Kestrom$' 2>/dev/null || true; }
all_visible() { xdotool search --onlyvisible --name '' 2>/dev/null || true; }
window=""
for _ in $(seq 1 100); do
  window=$(visible | head -1)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "no window captioned Kestrom appeared"; cat "$PWD/program.log"
  kill "$pid" 2>/dev/null; exit 1
fi
# No window manager runs here: give the window the keyboard focus, open the File menu with
# Alt+F (its pop-up is one more visible window), then x chooses E&xit. A slow machine gets
# three tries.
for attempt in 1 2 3; do
  kill -0 "$pid" 2>/dev/null || break
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
  sleep 0.3
  # The pop-up has no caption: count every visible window before and after.
  before=$(all_visible | wc -l)
  xdotool key --clearmodifiers alt+f
  for _ in $(seq 1 25); do
    [ "$(all_visible | wc -l)" -gt "$before" ] && break
    sleep 0.2
  done
  xdotool key x
  for _ in $(seq 1 25); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && { echo "attempt $attempt: still running"; xdotool key Escape; }
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the program did not end after File > Exit"; cat "$PWD/program.log"
  kill "$pid"; exit 1
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$PWD/program.log"; }
exit "$status"
INSIDE
chmod +x "$work/inside.sh"

timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inside.sh" "$program"
# Closing writes nothing: the settings are written only by Config write, and nothing was
# recorded that a journal would keep.
if [ -e "$work/tavrine.ini" ]; then echo "closing wrote the settings file"; exit 1; fi
if [ -n "$(ls -A "$work/state/kestrom/journal" 2>/dev/null)" ]; then
  echo "a journal was left: $(ls -A "$work/state/kestrom/journal")"
  exit 1
fi
