#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
#
# The real program on a Wayland session: a headless weston of the test's own (its own
# XDG_RUNTIME_DIR and socket), no X server to fall back on, and the program started without
# QT_QPA_PLATFORM, as from a Wayland desktop. Weston has no input devices here, so the
# program is driven through its accessibility tree (atspi_client.py, on a D-Bus session of
# the test's own), as assistive tools drive it: its window comes up, Run records on the
# simulated modules until the status row counts points, Stop, and the compositor's
# screenshots show the window and the curve drawn in the line colour; File > Exit asks the
# save question, No, and the program ends with status 0. Every wait is bounded; with
# KESTROM_E2E_SHOTS=DIR a failure leaves the compositor's pictures in DIR.
# Usage: wayland_smoke_test.sh PATH_TO_KESTROM
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
for tool in weston weston-screenshooter dbus-run-session /usr/libexec/at-spi-bus-launcher convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "missing python3-gi or gir1.2-atspi-2.0 (scripts/setup.sh installs them)"; exit 1; }

work=$(mktemp -d)
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 0700 "$work/runtime" "$work/state" "$work/config" "$work/home" "$work/shots" "$work/run"
export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
export HOME=$work/home XDG_SESSION_TYPE=wayland
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
# Under AddressSanitizer: what Qt's Wayland platform keeps until the end is suppressed by
# the library on its stack (tests/lsan_suppressions.txt), which only the slow unwinder sees
# whole.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0; fi

# --debug lets weston-screenshooter take the screen.
socket=kestrom-test-wayland
weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 --use-pixman \
  --idle-time=0 --no-config --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
export WAYLAND_DISPLAY=$socket

# The part that runs on the test's own D-Bus session.
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
program=$1 client=$2 work=$3
atspi() { /usr/bin/python3 "$client" "$@"; }
fail() {
  echo "FAIL: $*"
  # The compositor's pictures, where asked for.
  [ -n "${KESTROM_E2E_SHOTS:-}" ] && cp "$work"/shots/*.png "$KESTROM_E2E_SHOTS/" 2>/dev/null
  echo "--- program log"; cat "$work/program.log"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}
# The compositor's picture of the screen; prints the file.
shot() {
  local before
  before=$(ls "$work/shots")
  (cd "$work/shots" && weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter"
  comm -13 <(echo "$before") <(ls "$work/shots") | head -1 | sed "s#^#$work/shots/#"
}
# The pixels of the line colour (red) in a picture.
red_pixels() {
  convert "$1" -alpha off -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' \
    -format '%[fx:round(mean*w*h)]' info:
}
# The desktop before the program, for comparison.
empty=$(shot)
atspi start || fail "the accessibility bus did not start"
(cd "$work/run" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" --simulate >"$work/program.log" 2>&1) &
pid=$!
atspi wait-frame Kestrom 20 || fail "the window did not come up"
window=$(shot)
cmp -s "$empty" "$window" && fail "the window is not on the screen"
# Run: the simulated membrane forms 5 s after the start; then points are counted.
atspi press 'push button' Run || fail "Run"
atspi wait-label '^Measuring$' 20 || fail "the run did not start measuring"
atspi wait-label '^([2-9][0-9]|[1-9][0-9]{2,})$' 20 || fail "fewer than 20 points were counted"
atspi press 'push button' Stop || fail "Stop"
atspi wait-no-label '^Measuring$' 10 || fail "the run did not stop"
curve=$(shot)
before=$(red_pixels "$window")
after=$(red_pixels "$curve")
[ "$after" -ge $((before + 15)) ] ||
  fail "no curve drawn: $before pixels in the line colour before the run, $after after"
# File > Exit asks the save question; No ends the program. (Exit answers once the box is
# closed: it runs on meanwhile.)
atspi press 'menu item' Exit &
exit_client=$!
atspi press 'push button' No 10 || fail "Exit asked no save question"
wait "$exit_client" || true
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after File > Exit"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ran on Wayland: $before pixels in the line colour before the run, $after after it"
INSIDE
chmod +x "$work/inside.sh"
timeout 90 dbus-run-session -- "$work/inside.sh" "$program" "$here/atspi_client.py" "$work" 2>"$work/dbus.log" ||
  { status=$?; cat "$work/dbus.log" | grep -v 'dbus-daemon\[' || true; echo "--- weston log"; tail -20 "$work/weston.log"; exit "$status"; }
# Nothing recorded is left behind: No gave the recording up, and its journal with it.
if [ -n "$(ls -A "$work/state/kestrom/journal" 2>/dev/null)" ]; then
  echo "a journal was left: $(ls -A "$work/state/kestrom/journal")"
  exit 1
fi
