#!/usr/bin/env bash
# The recording journal on the real program, in a real X server (Xvfb) with a window
# manager (openbox), driven by real keys (xdotool), on the simulated modules on real time:
#
#  1. record, Pause, Save as witness1.frm (a copy that does not go through the journal),
#     kill the program with SIGKILL; start it again: the question offers the recording,
#     R recovers it, Save as rec1.frm: the same points as the witness, exactly;
#  2. Continue the recovered recording, Save as witness2.frm while it records, let it
#     record a few more points and kill it; start again, recover, Save as rec2.frm: the
#     points of witness2 are a prefix of the recovered ones, the points after it are there
#     too, and so are those of rec1 (the journal kept the whole experiment); nothing is
#     left in the journal folder after the last save.
#
# Points are compared through kestrom-export. The state and runtime directories are the
# test's own, so no journal or module claim of the machine is touched. Every wait is
# bounded. Usage: journal_e2e_test.sh PATH_TO_KESTROM PATH_TO_KESTROM_EXPORT
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # ---- Inside the X server
  PID=""
  MAIN=""
  trap '[ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; true' EXIT
  journals="$XDG_STATE_HOME/kestrom/journal"

  log() { echo "[$(date +%T.%N | cut -c1-12)] $*" >&2; }
  fail() {
    echo "FAIL: $*"
    echo "--- visible windows"
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      echo "$w: $(xdotool getwindowname "$w" 2>/dev/null)"
    done
    echo "--- journal folder"
    ls -la "$journals" 2>/dev/null || true
    echo "--- program log"
    cat "$PWD/program.log" 2>/dev/null
    exit 1
  }
  # wait_until SECONDS COMMAND...: true as soon as COMMAND succeeds, false after SECONDS.
  wait_until() {
    local tries=$(($1 * 20))
    shift
    for _ in $(seq 1 "$tries"); do
      "$@" && return 0
      sleep 0.05
    done
    return 1
  }
  running() { kill -0 "$PID" 2>/dev/null; }
  windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
  window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null; }
  # The main window is the one of the normal type; its boxes, captioned alike, are dialogs.
  main_window_up() {
    running || fail "the program ended at start-up"
    for w in $(windows_named Kestrom); do
      if window_type "$w" | grep -q '= _NET_WM_WINDOW_TYPE_NORMAL$'; then
        MAIN=$w
        return 0
      fi
    done
    return 1
  }
  main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$MAIN" ]; }
  back_to_main() {
    wait_until 10 main_active || {
      xdotool windowactivate "$MAIN" 2>/dev/null || true
      wait_until 5 main_active || fail "the main window did not become active"
    }
  }
  # A dialog captioned $1, up and active; prints its id.
  active_dialog() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null) || return 1
    [ "$active" != "$MAIN" ] || return 1
    windows_named "$1" | grep -qx "$active" || return 1
    echo "$active"
  }
  wait_dialog() {
    local id
    for _ in $(seq 1 $((${2:-10} * 20))); do
      if id=$(active_dialog "$1"); then
        echo "$id"
        return 0
      fi
      sleep 0.05
    done
    return 1
  }
  gone() { ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"; }
  key() {
    log "key $*"
    xdotool key --clearmodifiers "$@"
  }
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  unmanaged() { ! xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qiE "$(printf '0x%x' "$1")(,|$)"; }

  # The one journal of the folder, and how many bytes it has.
  journal_file() { ls "$journals"/kestrom-*.journal 2>/dev/null | head -1; }
  journal_bytes() { local f; f=$(journal_file); [ -n "$f" ] && stat -c %s "$f" || echo 0; }
  # Header 64, method record 742, then 26 bytes a point: at least $1 points journalled.
  journal_has() { [ "$(journal_bytes)" -ge $((64 + 742 + $1 * 26)) ]; }
  grown_by() { [ "$(journal_bytes)" -ge $(($1 + $2 * 26)) ]; }

  start_program() {
    log "start kestrom"
    QT_QPA_PLATFORM=xcb "$KESTROM" --simulate >>"$PWD/program.log" 2>&1 &
    PID=$!
  }
  # The recovery question comes before the main window: R answers Recover.
  start_and_recover() {
    start_program
    local box=""
    for _ in $(seq 1 400); do
      running || fail "the program ended at start-up"
      for w in $(windows_named Kestrom); do
        if window_type "$w" | grep -q 'DIALOG'; then box=$w; fi
      done
      [ -n "$box" ] && break
      main_window_up && fail "the main window came without a recovery question"
      sleep 0.05
    done
    [ -n "$box" ] || fail "no recovery question appeared"
    xdotool windowactivate "$box" 2>/dev/null || true
    wait_until 10 test "$(xdotool getactivewindow 2>/dev/null)" = "$box" || fail "the question did not get the focus"
    key r
    wait_until 10 gone "$box" || fail "R did not answer the recovery question"
    wait_until 20 main_window_up || fail "no main window after the recovery"
    back_to_main
  }
  # Save as NAME (in the start directory) by the File menu and the real save dialog.
  save_as() {
    back_to_main
    key alt+f
    sleep 0.3
    key v
    local dialog
    dialog=$(wait_dialog "Save as") || fail "File > Save as opened no dialog"
    xdotool type --delay 20 "$1"
    key Return
    wait_until 10 gone "$dialog" || fail "the save dialog stayed open"
  }
  kill_program() {
    log "kill -9 $PID"
    kill -9 "$PID"
    wait "$PID" 2>/dev/null || true
    PID=""
    wait_until 10 unmanaged "$MAIN" || fail "the window manager still lists the killed window"
  }
  # FILE.points: the point lines of the text export of FILE, after its 16 header lines.
  export_points() {
    "$KESTROM_EXPORT" "$1" >"$1.txt" || fail "kestrom-export refused $1"
    tail -n +17 "$1.txt" >"$1.points"
  }
  points_of() { wc -l <"$1.points"; }
  is_prefix() { cmp -s "$1" <(head -c "$(stat -c %s "$1")" "$2"); }

  openbox --sm-disable >"$PWD/openbox.log" 2>&1 &
  wait_until 20 wm_running || fail "the window manager did not start"

  # ---- 1. Killed while paused: the recovered points are exactly the witness's.
  start_program
  wait_until 20 main_window_up || fail "no main window captioned Kestrom appeared"
  back_to_main
  key r
  # The run waits for the membrane (5 s after the start), then records at 0.1 s.
  wait_until 40 journal_has 20 || fail "no points reached the journal"
  key p
  save_as witness1
  wait_until 10 test -s witness1.frm || fail "no witness1.frm"
  kill_program
  [ -n "$(journal_file)" ] || fail "the kill left no journal"

  start_and_recover
  save_as rec1
  wait_until 10 test -s rec1.frm || fail "no rec1.frm"
  export_points witness1.frm
  export_points rec1.frm
  n1=$(points_of witness1.frm)
  r1=$(points_of rec1.frm)
  log "witness1: $n1 points, recovered: $r1"
  [ "$n1" -ge 20 ] || fail "witness1.frm holds only $n1 points"
  cmp -s witness1.frm.points rec1.frm.points || fail "the recovered points differ from the witness's"
  # Saved while stopped: the journal is gone.
  [ -z "$(journal_file)" ] || fail "the save after the recovery left the journal"

  # ---- 2. Killed while recording, the moment a witness is saved.
  back_to_main
  key c
  # Continue carries the recovered experiment on in a new journal, with all its points.
  wait_until 20 journal_has "$r1" || fail "Continue made no journal with the recovered points"
  start_bytes=$(journal_bytes)
  wait_until 40 grown_by "$start_bytes" 20 || fail "the continued run journalled no new points"
  save_as witness2
  wait_until 10 test -s witness2.frm || fail "no witness2.frm"
  # A few more points (the save's record is about three points long) that only the
  # journal holds, then the kill in the middle of the recording.
  saved_bytes=$(journal_bytes)
  wait_until 20 grown_by "$saved_bytes" 8 || fail "the run journalled nothing after the save"
  kill_program

  start_and_recover
  save_as rec2
  wait_until 10 test -s rec2.frm || fail "no rec2.frm"
  export_points witness2.frm
  export_points rec2.frm
  n2=$(points_of witness2.frm)
  r2=$(points_of rec2.frm)
  log "witness2: $n2 points, recovered: $r2, journalled after the witness: $((r2 - n2))"
  [ "$r2" -ge $((n2 + 5)) ] || fail "only $((r2 - n2)) points after witness2 were recovered"
  is_prefix witness2.frm.points rec2.frm.points || fail "witness2's points are not the first of the recovered ones"
  is_prefix rec1.frm.points rec2.frm.points || fail "the first recovery's points are not the first of the second's"
  [ -z "$(journal_file)" ] || fail "the last save left the journal"
  echo "witness1 $n1 = recovered $r1; witness2 $n2, recovered $r2" >"$PWD/result.txt"

  # Exit: nothing to save any more.
  back_to_main
  key alt+f
  sleep 0.3
  key x
  wait_until 10 bash -c "! kill -0 $PID 2>/dev/null" || fail "the program did not end after File > Exit"
  status=0
  wait "$PID" || status=$?
  PID=""
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ -z "$(ls -A "$journals" 2>/dev/null)" ] || fail "the journal folder is not empty: $(ls -A "$journals")"
  exit 0
fi

# ---- Outside: a fresh directory and X server
self=$(realpath "$0")
program=$(realpath "$1")
exporter=$(realpath "$2")
for tool in xvfb-run xdotool xauth xprop openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/state" "$work/run"
cd "$work"
status=0
XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/run" KESTROM="$program" \
  KESTROM_EXPORT="$exporter" timeout 240 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$self" --inside || status=$?
cat "$work/result.txt" 2>/dev/null || true
exit "$status"
