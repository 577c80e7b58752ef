#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The Help menu on the real program in a real X server (Xvfb), driven by keys: F1 opens the
# help window at its contents; Help > Module info opens "Test of modules" and Return closes
# it; Help > About... opens the About box and Return closes it; File > Exit then ends the
# program although the help window is still open. Every wait is bounded.
# Usage: help_e2e_test.sh PATH_TO_KESTROM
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

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
program=$1
QT_QPA_PLATFORM=xcb "$program" --simulate >"$PWD/program.log" 2>&1 &
pid=$!
fail() { echo "$1"; cat "$PWD/program.log"; kill "$pid" 2>/dev/null; exit 1; }
# Visible windows by title (WM_NAME), or with --class by the program's window class, which
# also finds the menu pop-ups (they carry no WM_NAME).
visible() {
  if [ "$1" = --class ]; then
    xdotool search --onlyvisible --class kestrom 2>/dev/null || true
  else
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
  fi
}
# Waits (at most 10 s) until `visible WHICH` lists a window that is not in EXCLUDED; prints
# it.
wait_new() {
  local which=$1 excluded=$2 id
  for _ in $(seq 1 50); do
    for id in $(visible "$which"); do
      case " $excluded " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# Waits (at most 10 s) until window ID is no longer visible.
wait_gone() {
  for _ in $(seq 1 50); do
    visible "$2" | grep -qx "$1" || return 0
    sleep 0.2
  done
  return 1
}
# Gives window ID the keyboard focus and waits (at most 5 s) until it has it; a window that
# was just shown may still take the focus for itself meanwhile.
focus() {
  for _ in $(seq 1 25); do
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.2
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
  done
  return 0
}
# Opens the Help menu by Alt+H (its pop-up is one more window of the program) and chooses
# `key`.
# No window manager runs here, so the main window is given the focus first; a slow machine
# gets three tries to show the pop-up.
help_item() {
  local key=$1 before attempt
  for attempt in 1 2 3; do
    focus "$main"
    before=$(visible --class | tr '\n' ' ')
    xdotool key --clearmodifiers alt+h
    if wait_new --class "$before" >/dev/null; then
      xdotool key "$key"
      return 0
    fi
    xdotool key Escape
  done
  return 1
}

main=$(wait_new '^Kestrom$' "") || fail "no window captioned Kestrom appeared"

# F1: the help window, at its contents.
focus "$main"
xdotool key F1
help=$(wait_new '^Kestrom Help - Contents$' "") || fail "F1 did not open the help window at its contents"
# The help window takes the focus once it is shown; let it, before the main window takes it
# back.
for _ in $(seq 1 25); do
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$help" ] && break
  sleep 0.2
done

# Help > Module info: the module test, closed by Return.
help_item m || fail "the Help menu did not open"
test_window=$(wait_new '^Test of modules$' "") || fail "Help > Module info did not open Test of modules"
focus "$test_window"
xdotool key Return
wait_gone "$test_window" '^Test of modules$' || fail "Return did not close Test of modules"

# Help > About...: a new window captioned Kestrom, closed by Return.
help_item a || fail "the Help menu did not open"
about=$(wait_new '^Kestrom$' "$main") || fail "Help > About... did not open the About box"
focus "$about"
xdotool key Return
wait_gone "$about" '^Kestrom$' || fail "Return did not close the About box"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

# File > Exit, with the help window still open.
for attempt in 1 2 3; do
  kill -0 "$pid" 2>/dev/null || break
  focus "$main"
  xdotool key --clearmodifiers alt+f
  sleep 0.5
  xdotool key x
  for _ in $(seq 1 25); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && { echo "attempt $attempt: still running"; xdotool key Escape; }
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after File > Exit"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$PWD/program.log"; }
exit "$status"
INSIDE
chmod +x "$work/inside.sh"

timeout 150 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inside.sh" "$program"
