#!/usr/bin/env bash
# End-to-end tests of the real program in a real X server (Xvfb) with a window manager
# (openbox), driven by real keys and mouse clicks (xdotool) as a user drives it, in an
# empty temporary directory. The outcome is read from what the program writes and shows:
# the saved file and kestrom-export of it, the windows and which one is active, the exit
# status. Every wait is bounded, so CI cannot hang; a failure names the step and shows the
# program's log.
#
# Usage: e2e_test.sh CASE PATH_TO_KESTROM PATH_TO_KESTROM_EXPORT
#   record     record, Stop, Run again: the save question answered No, Cancel, then Yes
#              through the real save dialog; the file checked with kestrom-export
#   busy       --simulate=busy: Run, Continue and Pause each show their box, closed by
#   not-ready  Return (--simulate=not-ready likewise); the program still answers
#   second-copy  one copy of the program holds the modules: the other's Run and
#              Continue are told so, and both copies end by File > Exit
#   startup    unusable settings and calibration files, and a driver folder without the
#              libraries: the messages at start-up are answered by Return
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # ---- Inside the X server
  case_name=$2
  source "$(dirname "$0")/e2e_lib.sh"
  trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; true' EXIT

  # R until Run asks the save question (a machine so slow that the first run has no point
  # yet gets more time); prints the box.
  question_after_run() {
    local box
    for attempt in 1 2 3; do
      back_to_main
      key r
      if box=$(wait_dialog Kestrom 5); then
        echo "$box"
        return 0
      fi
      log "attempt $attempt: Run asked nothing; recording longer"
      sleep 2
      key s
    done
    return 1
  }

  # R must ask the save question at once.
  question_now() {
    back_to_main
    key r
    wait_dialog Kestrom 5
  }

  # The number of point lines of a text export.
  point_lines() { tail -n +17 "$1" | grep -cE $'^ *[0-9.]+\t *[0-9.]+\r?$' || true; }

  case "$case_name" in
    record)
      start_window_manager
      start_program --simulate
      # The damping and the measurement period through their dialogs from the Range menu.
      open_menu alt+r
      key d
      box=$(wait_dialog Damping) || fail "Range > Damping opened no dialog"
      key ctrl+a
      xdotool type --delay 30 50
      answer "$box" Return
      open_menu alt+r
      key m
      box=$(wait_dialog "Measurement period") || fail "Range > Measurement period opened no dialog"
      key ctrl+a
      xdotool type --delay 30 0.2
      answer "$box" Return

      # Record: the run waits for the membrane (5 s after the start), then records.
      back_to_main
      key r
      sleep 6.5
      click_button 150 # Stop
      box=$(question_after_run) || fail "Run after Stop did not ask the save question"
      answer "$box" n
      # No: a new run records; Run after Stop asks about its points at once.
      sleep 1.5
      key s
      box=$(question_now) || fail "No to the save question started no new run"
      answer "$box" Escape
      # Cancel: stopped, with the points; otherwise Run would be ignored or ask nothing.
      box=$(question_now) || fail "after Cancel the run was not stopped with its points"
      answer "$box" Return
      # Yes: the real save dialog.
      dialog=$(wait_dialog "Save as") || fail "Yes opened no save dialog"
      xdotool type --delay 30 first
      answer "$dialog" Return
      wait_until 10 test -s first.frm || fail "the save dialog wrote no first.frm"
      "$KESTROM_EXPORT" first.frm >first.txt || fail "kestrom-export refused first.frm"
      points=$(point_lines first.txt)
      [ "$points" -ge 3 ] || fail "first.frm holds $points points: $(cat first.txt)"
      grep -qE '^Damping: +50' first.txt || fail "the damping typed is not in the file: $(head -n 16 first.txt)"
      grep -qE 'Period: +0\.2' first.txt || fail "the period typed is not in the file: $(head -n 16 first.txt)"
      log "first.frm: $points points"
      # After the save a new run records; Exit asks about its points.
      back_to_main
      caption() { [ "$(xdotool getwindowname "$MAIN")" = "$1" ]; }
      wait_until 5 caption Kestrom || fail "a new run has the caption $(xdotool getwindowname "$MAIN")"
      sleep 1
      click_button 150 # Stop
      exit_program n
      ;;

    busy | not-ready)
      start_window_manager
      start_program "--simulate=$case_name"
      for command in "key r" "click_button 210" "key c" "key p" "click_button 30"; do
        back_to_main
        $command
        box=$(wait_dialog Kestrom) || fail "$command showed no message"
        answer "$box" Return
      done
      exit_program
      [ -z "$(ls ./*.frm 2>/dev/null)" ] || fail "a file was written"
      ;;

    second-copy)
      # The first copy claims the modules with Run (it waits for the membrane); the
      # second copy's Run and Continue are told that they are used by another program.
      start_window_manager
      start_program --simulate
      first_pid=$PID first_main=$MAIN
      back_to_main
      key r
      start_program --simulate
      for command in "key r" "key c"; do
        back_to_main
        $command
        box=$(wait_dialog Kestrom) || fail "$command in the second copy showed no message"
        answer "$box" Return
      done
      exit_program
      # The first copy still runs and answers: Escape ends its run, Exit asks about it.
      PID=$first_pid MAIN=$first_main
      click_button 700 # the tool strip beside the buttons: the window manager focuses it
      back_to_main
      key Escape
      exit_program n
      ;;

    startup)
      start_window_manager
      printf 'short' >tavrine.ini
      printf 'short' >kapmod.cal
      # Asked before the main window shows: one box for each file.
      log "start kestrom with unusable settings and calibration"
      QT_QPA_PLATFORM=xcb "$KESTROM" --simulate >"$PWD/program.log" 2>&1 &
      PID=$!
      for file in settings calibration; do
        box=$(wait_dialog Kestrom 20) || fail "no message about the $file file"
        answer "$box" Return
      done
      wait_until 20 main_window_up || fail "no main window after the messages"
      exit_program
      # Driver libraries that are not there: said once the window is up.
      rm tavrine.ini kapmod.cal
      mkdir -m 700 empty
      start_program --drivers "$PWD/empty"
      answered=0
      while box=$(wait_dialog Kestrom 3); do
        answer "$box" Return
        answered=$((answered + 1))
        [ "$answered" -le 5 ] || fail "more messages than libraries"
      done
      [ "$answered" -eq 3 ] || fail "$answered messages about the three missing driver libraries"
      exit_program
      ;;

    *)
      echo "unknown case $case_name"
      exit 2
      ;;
  esac
  log "passed"
  exit 0
fi

# ---- Outside: a private directory, a private runtime directory (the simulated modules'
# claims of two tests running at once must not meet), an X server of its own on a display
# number that the server itself chose free (so that tests starting at once never meet).
case_name=$1
here=$(dirname "$(realpath "$0")")
for tool in Xvfb xdotool xprop openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/run"
export KESTROM KESTROM_EXPORT XDG_RUNTIME_DIR="$work/runtime"
KESTROM=$(realpath "$2")
KESTROM_EXPORT=$(realpath "$3")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
  grep -q . "$work/display" 2>/dev/null && break
  sleep 0.1
done
grep -q . "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
cd "$work/run"
timeout 100 bash "$here/e2e_test.sh" --inside "$case_name"
