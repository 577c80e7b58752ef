#!/usr/bin/env bash
# Preparing and recording a measurement on the real program, in a real X server (Xvfb) with a
# window manager, driven by real keystrokes: Work > Measurement by its key M, the period set
# to 0.5 s and the membrane wait switched off, OK; Run, Stop; Save into a new file; Exit.
# The saved experiment file must carry the period typed. Every wait is bounded.
# Usage: measurement_e2e_test.sh PATH_TO_KESTROM
set -euo pipefail
program=$(realpath "$1")
for tool in Xvfb xdotool xprop openbox od; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"

# The server picks a display number nobody uses and writes it once it accepts clients, so
# that runs side by side never share a display (and never send keys to each other).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
program=$1
file=$PWD/run.frm
openbox >"$PWD/wm.log" 2>&1 &
wm=$!
# A window mapped while the window manager is still starting may never be shown: wait until
# it announces itself on the root window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$program" --simulate=normal >"$PWD/program.log" 2>&1 &
pid=$!

fail() {
  echo "$1"; cat "$PWD/program.log"
  kill "$pid" 2>/dev/null; kill "$wm" 2>/dev/null; exit 1
}
# The id of the visible window of that exact caption, waiting up to 20 s for it.
window_of() {
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# The same for the first caption matching a pattern.
window_like() {
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}
# Waits up to 20 s until no visible window has that caption.
gone() {
  for _ in $(seq 1 100); do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ] && return 0
    sleep 0.2
  done
  return 1
}
activate() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" || true
  sleep 0.3
}

main=$(window_of Kestrom) || fail "no window captioned Kestrom appeared"
activate "$main"

# Work > Measurement by its key. The fields in tab order from the OK button: Cancel, time
# min, time max, capacitance min, capacitance max, damping, period.
xdotool key m
dialog=$(window_of "Measuring parameters") || fail "M did not open the measuring parameters"
activate "$dialog"
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab ctrl+a
xdotool type --delay 50 "0.5"
# On to Waiting (after electrodes and vessel) and Stop if break: no membrane forms in the
# first seconds, and neither switch may hold the run back or end it.
xdotool key --delay 50 Tab Tab Tab ctrl+a
xdotool type --delay 50 "no"
xdotool key --delay 50 Tab ctrl+a
xdotool type --delay 50 "no"
xdotool key Return
gone "Measuring parameters" || fail "Enter did not close the measuring parameters"

# Run for a few periods, then Stop.
activate "$main"
xdotool key r
sleep 3
xdotool key s
sleep 0.5

# Save (F3) of the untitled run opens the save dialog: the whole path typed, Enter.
xdotool key F3
save=$(window_like "^Save") || fail "F3 did not open the save dialog"
activate "$save"
xdotool type --delay 30 "$file"
xdotool key Return
for _ in $(seq 1 100); do [ -s "$file" ] && break; sleep 0.2; done
[ -s "$file" ] || fail "no file was saved"

# File > Exit; nothing is unsaved, so no question.
activate "$main"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after File > Exit"
wait "$pid"
status=$?
kill "$wm" 2>/dev/null
[ "$status" -eq 0 ] || fail "exit status $status"
exit 0
INSIDE
chmod +x "$work/inside.sh"

timeout 120 "$work/inside.sh" "$program"

# The experiment file: points of 14 bytes after an 8-byte head, then the 734-byte method item,
# whose record holds the period (a 6-byte real) at offset 726. 0.5 is exponent byte 0x80 and
# a mantissa of zeros; the default 0.1 would be 7d cd cc cc cc 4c.
size=$(stat -c %s "$work/run.frm")
points=$(( (size - 742) / 14 ))
if [ "$size" -lt 756 ] || [ $(( (size - 742) % 14 )) -ne 0 ]; then
  echo "the saved file has $size bytes: no recorded points in the experiment layout"; exit 1
fi
period=$(od -An -tx1 -j $(( size - 732 + 726 )) -N6 "$work/run.frm" | tr -s ' ' | sed 's/^ //')
if [ "$period" != "80 00 00 00 00 00" ]; then
  echo "period in the saved file: $period (expected 0.5 s: 80 00 00 00 00 00)"; exit 1
fi
echo "saved $points points with the period 0.5 s"
