#!/usr/bin/env bash
# Examining a recording on the real program in a real X server (Xvfb) with a window manager,
# driven by real keys and clicks (xdotool): a short run on the simulated modules (R, then S),
# a click on the curve, a Shift-click that moves the picked point high up the capacitance
# axis, a second pick and Shift-click, Ctrl+Z that takes the second correction back, F3 and
# a name typed into the real save dialog, File > Exit. The saved file, read by
# kestrom-export, must hold the first correction and not the second: exactly one point high
# above the recorded curve. Every wait is bounded, so CI cannot hang.
# Usage: examine_e2e_test.sh PATH_TO_KESTROM PATH_TO_KESTROM_EXPORT
set -euo pipefail
program=$(realpath "$1")
exporter=$(realpath "$2")
for tool in xvfb-run xdotool xauth xprop openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The part that runs inside the X server.
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
program=$1
pid=""
step() { echo "[$(date +%T)] $*"; }
fail() {
  echo "FAIL: $*"
  echo "--- visible windows"
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "$w: $(xdotool getwindowname "$w" 2>/dev/null)"
  done
  echo "--- program log"; cat "$PWD/program.log" 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}
# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
wait_until() {
  local tries=$(($1 * 10)); shift
  for _ in $(seq 1 "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
has_window() { [ -n "$(named "$1")" ]; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
running() { kill -0 "$pid" 2>/dev/null; }
stopped() { ! running; }

openbox --sm-disable >"$PWD/openbox.log" 2>&1 &
wait_until 20 wm_running || fail "the window manager did not start"

step "start kestrom --simulate=normal"
QT_QPA_PLATFORM=xcb "$program" --simulate=normal >"$PWD/program.log" 2>&1 &
pid=$!
wait_until 20 has_window Kestrom || fail "no window captioned Kestrom appeared"
main=$(named Kestrom)
xdotool windowactivate --sync "$main" 2>/dev/null || true
wait_until 10 active_is "$main" || fail "the main window did not become active"

# The membrane of the normal scenario forms 5 s after the start: a few seconds of points
# after it, at 0.1 s each, still near 1 to 2 nF.
step "record"
xdotool key --clearmodifiers r
sleep 9
xdotool key --clearmodifiers s
sleep 1

# Window coordinates: the menu bar lies above the client area, whose plot starts 65 pixels
# from the left and 70 below the menu bar and ends 25 above the bottom. The points of a few
# seconds lie in the first 40 columns of the plot (0 to 100 s); a click picks the point
# nearest in time to its column, whatever its row. A fifth of the height is high on the
# capacitance axis (above 4 nF of 5) whatever the menu bar's height.
eval "$(xdotool getwindowgeometry --shell "$main")"
middle=$((HEIGHT / 2))
high=$((HEIGHT / 5))
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; sleep 0.7; }
shift_click() {
  xdotool keydown shift
  sleep 0.2
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 0.2
  xdotool keyup shift
  sleep 0.7
}
step "pick, correct, pick, correct, undo the second"
click 70 "$middle"
shift_click 70 "$high"
click 90 "$middle"
shift_click 90 "$high"
xdotool key --clearmodifiers ctrl+z
sleep 0.5

step "save as examined"
xdotool key --clearmodifiers F3
wait_until 10 has_window "Save as" || fail "F3 opened no save dialog"
dialog=$(named "Save as")
wait_until 10 active_is "$dialog" || fail "the save dialog did not become active"
sleep 0.3
xdotool type --delay 30 examined
xdotool key Return
wait_until 10 test -s "$PWD/examined.frm" || fail "the file was not written"
wait_until 10 active_is "$main" || fail "the main window did not become active again"

step "exit"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
wait_until 15 stopped || fail "the program did not end after File > Exit (a save question?)"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
INSIDE
chmod +x "$work/inside.sh"

timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inside.sh" "$program"

# The points start on line 17 of the export: time, a tab, capacitance in nF.
"$exporter" "$work/examined.frm" >"$work/examined.txt"
points=$(awk -F '\t' 'NR >= 17 && NF == 2' "$work/examined.txt" | wc -l)
high=$(awk -F '\t' 'NR >= 17 && NF == 2 && $2 + 0 > 3.5' "$work/examined.txt" | wc -l)
echo "points: $points, above 3.5 nF: $high"
if [ "$points" -lt 2 ] || [ "$high" -ne 1 ]; then
  echo "expected at least 2 points and exactly one corrected high up"
  cat "$work/examined.txt"
  exit 1
fi
