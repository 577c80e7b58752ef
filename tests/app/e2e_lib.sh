# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Helpers of the end-to-end tests (e2e_test.sh), sourced inside the X server: a window
# manager, the program, its windows, real keys and clicks. Every wait is bounded; a
# failure names the step and shows the program's log and the windows on the screen.
# Set by the caller: KESTROM (the program), KESTROM_EXPORT, and the current directory,
# where the program starts and writes.

PID=""
MAIN=""

# On standard error: standard output carries the window ids that the helpers print.
log() { echo "[$(date +%T.%N | cut -c1-12)] $*" >&2; }

# Its report goes to standard error, which a helper called in $(...) does not capture.
fail() {
  exec >&2
  echo "FAIL: $*"
  # A picture of the screen, where asked for and a tool to take it is there.
  if [ -n "${KESTROM_E2E_SHOTS:-}" ] && command -v import >/dev/null; then
    import -window root "$KESTROM_E2E_SHOTS/failure-$(date +%s%N).png" 2>/dev/null || true
  fi
  echo "--- visible windows"
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "$w: $(xdotool getwindowname "$w" 2>/dev/null)"
  done
  echo "--- active window: $(xdotool getactivewindow 2>/dev/null) (main $MAIN)"
  echo "--- program log"
  cat "$PWD/program.log" 2>/dev/null
  [ -n "$PID" ] && kill "$PID" 2>/dev/null
  exit 1
}

# wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
wait_until() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A window manager that cannot open the display ends at once (seen now and then on a loaded
# machine, while the server answers other clients): it is started again.
start_window_manager() {
  local wm
  for attempt in 1 2 3 4 5; do
    openbox --sm-disable >"$PWD/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 1 100); do
      wm_running && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
    log "window manager attempt $attempt: $(cat "$PWD/openbox.log"); the server: $(xprop -root >/dev/null 2>&1 && echo answers || echo silent)"
    kill "$wm" 2>/dev/null || true
    sleep 0.5
  done
  fail "the window manager did not start on '$DISPLAY': $(cat "$PWD/openbox.log" ../xvfb.log 2>/dev/null)"
}

running() { kill -0 "$PID" 2>/dev/null; }
stopped() { ! running; }

# The ids of the visible windows captioned exactly $1.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# A visible window captioned $1 other than the main window, which is the active one.
active_dialog() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  [ "$active" != "$MAIN" ] || return 1
  windows_named "$1" | grep -qx "$active" || return 1
  echo "$active"
}

main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ]; }

# Starts the program with the arguments given and waits for its main window.
start_program() { start_program_captioned Kestrom "$@"; }

# start_program_captioned CAPTION ARGS...: the same for a main window captioned CAPTION, an
# extended regular expression as xdotool reads it (a program started with a file shows its
# name: 'Kestrom - \[run\.frm\]').
start_program_captioned() {
  local caption=$1
  shift
  log "start kestrom $*"
  BEFORE=$(windows_named Kestrom)
  QT_QPA_PLATFORM=xcb "$KESTROM" "$@" >>"$PWD/program.log" 2>&1 &
  PID=$!
  wait_until 20 main_window_up "$caption" || fail "no main window captioned $caption appeared"
}

# main_window_up [CAPTION]: the main window (captioned CAPTION, default Kestrom) is up.
# It is the one of the normal type alone; its boxes, captioned alike, are dialogs (with the
# normal type as a fallback). Windows of another copy of the program, there before this one
# started, are not its.
BEFORE=""
main_window_up() {
  running || fail "the program ended at start-up"
  for w in $(windows_named "${1:-Kestrom}"); do
    echo "$BEFORE" | grep -qx "$w" && continue
    if xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '= _NET_WM_WINDOW_TYPE_NORMAL$'; then
      MAIN=$w
      return 0
    fi
  done
  return 1
}

# wait_dialog TITLE [SECONDS]: waits for a dialog captioned TITLE to be up and active and
# prints its id; fails after SECONDS (default 10).
wait_dialog() {
  local id
  for _ in $(seq 1 $((${2:-10} * 10))); do
    if id=$(active_dialog "$1"); then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# has_dialog TITLE [SECONDS]: as wait_dialog, silently; false when none came.
has_dialog() { wait_dialog "$@" >/dev/null; }

gone() { ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; }

# answer ID KEY...: presses the keys in the dialog ID (the active window) and waits until
# it has closed and the main window is active again.
answer() {
  local id=$1
  shift
  log "answer $id: $*"
  xdotool key --clearmodifiers "$@"
  wait_until 10 gone "$id" || fail "the dialog $id stayed open after $*"
}

# The main window active again (the window manager gives it the focus back).
back_to_main() { wait_until 10 main_active || fail "the main window did not become active"; }

key() {
  log "key $*"
  xdotool key --clearmodifiers "$@"
}

visible_count() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }

# open_menu KEYS: opens a menu of the main window by its keys (alt+f...) and waits for
# its pop-up, an unnamed window of its own.
open_menu() {
  local before
  back_to_main
  before=$(visible_count)
  key "$@"
  wait_until 5 more_visible_than "$before" || fail "$* opened no menu"
}

more_visible_than() { [ "$(visible_count)" -gt "$1" ]; }

# click_button X: a left click on the button row of the main window, X pixels from its
# left edge (the buttons are 60 pixels wide: Run at 30, Pause 90, Stop 150, Cont 210).
click_button() {
  log "click at $1 in the button row"
  xdotool mousemove --window "$MAIN" "$1" 54 click 1
}

# Ends the program by File > Exit (Alt+F, x); $1: the key answering a save question, if
# one is expected. Checks exit status 0.
exit_program() {
  open_menu alt+f
  key x
  if [ -n "${1:-}" ]; then
    local box
    box=$(wait_dialog Kestrom) || fail "Exit asked no save question"
    answer "$box" "$1"
  fi
  wait_until 10 stopped || fail "the program did not end after File > Exit"
  local status=0
  wait "$PID" || status=$?
  PID=""
  [ "$status" -eq 0 ] || fail "exit status $status"
  log "ended with status 0"
  # A program started next may get the same window ids: the window manager must have let
  # go of these first.
  wait_until 10 unmanaged "$MAIN" || fail "the window manager still lists the main window"
}

unmanaged() {
  ! xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qiE "$(printf '0x%x' "$1")(,|$)"
}

# ink_box PDF X Y W H: the dark pixels (grey below 128) of the area (X, Y, W, H) of the PDF's
# first page seen at 150 dpi, as the box "left top right bottom" of them in page pixels
# (right and bottom included), or "none".
ink_box() {
  local pdf=$1 x=$2 y=$3 w=$4 h=$5 prefix header
  prefix=$(mktemp -u "$PWD/area.XXXXXX")
  pdftoppm -r 150 -gray -aa no -aaVector no -singlefile -x "$x" -y "$y" -W "$w" -H "$h" \
    "$pdf" "$prefix" 2>/dev/null || fail "pdftoppm could not read $pdf"
  header=$(printf 'P5\n%d %d\n255\n' "$w" "$h" | wc -c)
  od -An -v -tu1 -j "$header" "$prefix.pgm" | awk -v w="$w" -v x0="$x" -v y0="$y" '
    { for (i = 1; i <= NF; i++) {
        if ($i < 128) {
          px = x0 + n % w; py = y0 + int(n / w)
          if (!found || px < l) l = px
          if (!found || px > r) r = px
          if (!found || py < t) t = py
          if (!found || py > b) b = py
          found = 1
        }
        n++
    } }
    END { if (found) print l, t, r, b; else print "none" }'
  rm -f "$prefix.pgm"
}

# near A B [PIXELS]: the boxes A and B ("l t r b" or "none") are both found and each edge
# of one lies within PIXELS (default 1) of the other's.
near() {
  [ "$1" != none ] && [ "$2" != none ] || return 1
  local a b within=${3:-1}
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  for i in 0 1 2 3; do
    [ $((a[i] - b[i])) -le "$within" ] && [ $((b[i] - a[i])) -le "$within" ] || return 1
  done
}
