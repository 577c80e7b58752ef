#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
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
#   save-question  a run ended by Escape in its wait for a membrane: Run and Exit ask
#              nothing; then a recording exported by Save as as text: the save question's
#              Yes opens the save dialog on the experiment type (a name typed makes a .frm),
#              its dialog cancelled says that nothing was saved and keeps the points
#   busy       --simulate=busy: Run, Continue and Pause each show their box, closed by
#   not-ready  Return (--simulate=not-ready likewise); the program still answers
#   second-copy  one copy of the program holds the modules: the other's Run and
#              Continue are told so, and both copies end by File > Exit
#   startup    unusable settings and calibration files (short ones, a whole table whose
#              gain is 0), and a broken driver library beside the program: the messages at
#              start-up are answered by Return; --drivers with a folder without the
#              libraries ends with status 2 and says why, without a window
#   open-file  kestrom FILE: the window shows the file (caption, Save as of the same
#              points); a damaged and a missing file get Open's message
#   home-settings  started in the home directory, Config write puts tavrine.ini into
#              $XDG_CONFIG_HOME/Kestrom (mode 700), not the home; in a data folder, there
#   prepare    Work > Measurement by its key (the period typed), Work > Description from
#              the menu, Setup > Capacitance calibration (a zeroing, saved), Setup > Graph
#              setup; then a run saved: the period and the name read back with
#              kestrom-export, the calibration file's zero offset
#   journal    record, Pause, Save as a witness, kill -9; start again and recover by
#              Return in the list of left recordings: the same points as the witness;
#              Continue, Save as a second witness while recording, a few more points,
#              kill -9; start, Escape keeps it, a new run killed too; a file that is no
#              journal put beside them: its message answered, then Down and Return in the
#              list of two recover the older one: both witnesses' points are the first of
#              the recovered ones, the later points are there too; the file is set aside
#              as .unreadable and not mentioned again; the last recording discarded by
#              Alt+D and Y: no journal is left
#   print      a printer there (the test's own print server, test_print_server.sh);
#              record, File > Page setup (a margin typed), Save, Config write, then F5: the
#              real print dialog prints to a PDF file chosen and typed in it; the page is one
#              page and the same as kestrom-export --pdf makes of the saved file; F5 and
#              Return again print to that file again, and nothing goes to the printer
#   cups       margins of 0 typed, Save, Config write, F5 and Return: the page goes
#              through the real print queue (Qt's CUPS support, the test's cupsd, cups-pdf);
#              its PDF shows the four frame lines and the curve where kestrom-export's page
#              has them, the frame's lines inside the printable area
#   examine    a short run, Stop; clicks on the curve pick points, Shift-clicks move two
#              of them high up the capacitance axis, Ctrl+Z takes the second correction
#              back; saved through the real save dialog, the file holds the first
#              correction and not the second (kestrom-export)
#   c-driver   --drivers with the tests' own driver set in C (KESTROM_C_DRIVERS, built by
#              the test drivers_c_driver_build): no message, a run recorded and saved; every
#              point of the file (kestrom-export) is what the driver's readings give
#   marks      record, E, a text typed while the run goes on, Return, Stop, Save; started
#              again, Open and Save as: the mark is back (the marks files compared, each
#              naming its experiment file's size and CRC-32), and kestrom-export writes it
#              beside the text; then a new run put in place of that experiment file beside
#              its marks file (what a save killed between its renames leaves): Open says so
#              in a box, and neither Save as nor kestrom-export takes the former marks
#   remote-browser  the remote view left on (per-user settings, control allowed): headless
#              Chromium opens the page mid-run (remote_browser.py, through chromedriver):
#              the whole curve first, then new points, a Pause with a wrong token refused, a
#              mark made in the window shown on the page, Stop on the page stops the run
#              (noted "remote: stop"); after Exit nothing listens on the port
#   small-screen  on a 1024 x 768 screen: the window opens inside it; made smaller than it
#              may be (xdotool windowsize), it stays at its minimum, where Save and Print are
#              whole: a click on the middle of each opens its dialog
#   timer-wrap, flaky-converter, slow-read, unplug-mid-window
#              what real modules do, in the simulated scenario of that name with the
#              default options: record (across the timer's wrap; with drops of the
#              converter; over a reading that blocks 3 s; until the converter goes away
#              mid-window and its message is answered), Save; kestrom-export of the file
#              must be a sound recording: times above 0 and increasing, a period apart and
#              never right behind one another (one gap for the blocked reading), each
#              capacitance in line with its neighbours
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # ---- Inside the X server
  case_name=$2
  source "$(dirname "$0")/e2e_lib.sh"
  source "$(dirname "$0")/test_print_server.sh"
  trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; stop_cups; true' EXIT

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

  caption_is() { [ "$(xdotool getwindowname "$MAIN")" = "$1" ]; }

  # R must ask the save question at once.
  question_now() {
    back_to_main
    key r
    wait_dialog Kestrom 5
  }

  # The second line of a marks file bound to the file $1: its size and CRC-32 (gzip's).
  owner_line() {
    printf 'file\t%s\t%s\t%s' "$(stat -c %s "$1")" \
      "$(gzip -c "$1" | tail -c8 | od -An -tx4 -N4 | tr -d ' ')" "$(basename "$1")"
  }

  # record_with_margins SECONDS LEFT [TOP]: a run recorded for SECONDS and stopped; File >
  # Page setup with the left margin (its third field) and, when given, the top margin (the
  # fourth) typed, OK by Return; then Save (F3 asks for the name of the untitled
  # experiment: run.frm) and Config write.
  record_with_margins() {
    back_to_main
    key r
    sleep "$1"
    click_button 150 # Stop
    open_menu alt+f
    key u
    local box
    box=$(wait_dialog "Page setup") || fail "File > Page setup opened no dialog"
    key Tab Tab ctrl+a
    xdotool type --delay 30 "$2"
    if [ $# -ge 3 ]; then
      key Tab ctrl+a
      xdotool type --delay 30 "$3"
    fi
    answer "$box" Return
    back_to_main
    key F3
    local dialog
    dialog=$(wait_dialog "Save as") || fail "F3 opened no save dialog"
    xdotool type --delay 30 run
    answer "$dialog" Return
    wait_until 10 test -s run.frm || fail "the save dialog wrote no run.frm"
    open_menu alt+f
    key c
    wait_until 10 test -s tavrine.ini || fail "Config write wrote no tavrine.ini"
  }

  # The number of point lines of a text export.
  point_lines() { tail -n +17 "$1" | grep -cE $'^ *[0-9.]+\t *[0-9.]+\r?$' || true; }

  # sound_recording FILE.txt LONG_GAPS: the points of a text export (seconds with two
  # decimals, nanofarads) are a sound recording at the default period of 0.1 s: at least 10
  # of them, times at or above 0 and increasing, each more than half a period after the one
  # before (0.03 s as written, rounded) and less than 2.5 s (but for LONG_GAPS gaps:
  # readings that blocked), each capacitance within 0.06 nF of the line between its
  # neighbours (the membrane thins by about 0.02 nF a period). Prints the number of
  # points; says what is wrong otherwise.
  sound_recording() {
    tail -n +19 "$1" | tr -d '\r' | awk -F '\t' -v long_gaps="$2" '
      BEGIN { n = 0 }
      NF != 2 { next }
      { t[n] = $1 + 0; c[n] = $2 + 0; n++ }
      END {
        if (n < 10) { print "only " n " points"; exit 1 }
        long = 0
        for (i = 0; i < n; i++) {
          if (t[i] < 0) { print "point " i " at " t[i] " s, below 0"; exit 1 }
          if (i == 0) continue
          gap = t[i] - t[i - 1]
          if (gap < 0.03) { print "point " i " at " t[i] " s, " gap " s after the one before"; exit 1 }
          if (gap >= 2.5) long++
        }
        if (long != long_gaps) { print long " long gaps instead of " long_gaps; exit 1 }
        for (i = 1; i + 1 < n; i++) {
          if (t[i] - t[i - 1] > 1 || t[i + 1] - t[i] > 1) continue
          d = c[i] - (c[i - 1] + (c[i + 1] - c[i - 1]) * (t[i] - t[i - 1]) / (t[i + 1] - t[i - 1]))
          if (d > 0.06 || d < -0.06) { print "point " i " at " t[i] " s: " c[i] " nF between " c[i - 1] " and " c[i + 1]; exit 1 }
        }
        print n
      }'
  }

  # The time axis to 60 s (Work > Measurement, the field after the time minimum, which has
  # the focus; OK by Return): its times are written with two decimals, fine enough to tell a point
  # right behind another from one a period later.
  time_axis_to_60s() {
    back_to_main
    key m
    local box
    box=$(wait_dialog "Measuring parameters") || fail "M opened no measuring parameters"
    key Tab ctrl+a
    xdotool type --delay 30 "60 s"
    answer "$box" Return
  }

  # save_recording NAME: F3 on the untitled experiment, NAME typed in the save dialog; then
  # its text export in NAME.txt.
  save_recording() {
    back_to_main
    key F3
    local dialog
    dialog=$(wait_dialog "Save as") || fail "F3 opened no save dialog"
    xdotool type --delay 30 "$1"
    answer "$dialog" Return
    wait_until 10 test -s "$1.frm" || fail "the save dialog wrote no $1.frm"
    "$KESTROM_EXPORT" "$1.frm" >"$1.txt" || fail "kestrom-export refused $1.frm"
  }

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

    save-question)
      start_window_manager
      # Nothing recorded: the membrane never comes, Escape ends the wait.
      start_program --simulate=no-membrane
      back_to_main
      key r
      sleep 0.5
      key Escape
      back_to_main
      key r
      ! has_dialog Kestrom 2 || fail "Run after a run without points asked a question"
      key Escape
      exit_program

      # Points, exported as text by Save as: the experiment itself is still unsaved.
      start_program --simulate
      back_to_main
      key r
      sleep 6.5
      click_button 150 # Stop
      open_menu alt+f
      key v
      dialog=$(wait_dialog "Save as") || fail "File > Save as opened no dialog"
      # From the name field to the file types, the text type, and back.
      key Tab Down shift+Tab
      xdotool type --delay 30 export
      answer "$dialog" Return
      wait_until 10 test -s export.txt || fail "Save as as text wrote no export.txt: $(ls)"
      [ "$(point_lines export.txt)" -ge 3 ] || fail "export.txt: $(cat export.txt)"
      # Yes, then the dialog cancelled: told, and the points are kept (Run asks again).
      box=$(question_now) || fail "Run after the text export asked no save question"
      answer "$box" y
      dialog=$(wait_dialog "Save as") || fail "Yes opened no save dialog"
      answer "$dialog" Escape
      box=$(wait_dialog Kestrom 5) || fail "a save that did not happen said nothing"
      answer "$box" Return
      box=$(question_now) || fail "after the cancelled save the points were not kept"
      # Yes, and a name typed: the experiment file, whatever type Save as chose last.
      answer "$box" y
      dialog=$(wait_dialog "Save as") || fail "Yes opened no save dialog"
      xdotool type --delay 30 kept
      answer "$dialog" Return
      wait_until 10 test -s kept.frm || fail "the save question's Yes wrote no kept.frm: $(ls)"
      [ ! -e kept.txt ] || fail "the save question's Yes wrote kept.txt"
      "$KESTROM_EXPORT" kept.frm >kept-export.txt || fail "kestrom-export refused kept.frm"
      points=$(point_lines kept-export.txt)
      [ "$points" -ge 3 ] || fail "kept.frm holds $points points"
      log "kept.frm: $points points"
      # Saved, so the new run started.
      back_to_main
      wait_until 5 caption_is Kestrom || fail "no new run after the save"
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
      # The first copy claims the modules with Run (it waits for a membrane that never
      # comes); the second copy's Run and Continue are told that they are used by another
      # program.
      start_window_manager
      start_program --simulate=no-membrane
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
      # The first copy still runs and answers: Escape ends its run in the wait for the
      # membrane, before its first point, so Exit has nothing to ask about.
      PID=$first_pid MAIN=$first_main
      click_button 700 # the tool strip beside the buttons: the window manager focuses it
      back_to_main
      key Escape
      exit_program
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
      # A whole calibration table whose gain is 0 (every byte 0): as damaged as a short
      # file, and said so in one box before the window shows.
      rm tavrine.ini
      head -c 192 /dev/zero >kapmod.cal
      log "start kestrom with a calibration of gain 0"
      QT_QPA_PLATFORM=xcb "$KESTROM" --simulate >>"$PWD/program.log" 2>&1 &
      PID=$!
      box=$(wait_dialog Kestrom 20) || fail "no message about the calibration of gain 0"
      answer "$box" Return
      wait_until 20 main_window_up || fail "no main window after the calibration message"
      exit_program
      # Driver libraries named with --drivers that are not there: said on standard error,
      # and the program ends with status 2 without a window.
      rm kapmod.cal
      mkdir -m 700 empty
      log "start kestrom --drivers $PWD/empty"
      status=0
      QT_QPA_PLATFORM=xcb "$KESTROM" --drivers "$PWD/empty" >refused.out 2>refused.err || status=$?
      [ "$status" -eq 2 ] || fail "--drivers with no libraries ended with status $status"
      [ "$(grep -c "^kestrom: lib.*\.so was not found in $PWD/empty\$" refused.err)" -eq 3 ] ||
        fail "not three lines about the missing libraries: $(cat refused.err)"
      [ ! -s refused.out ] || fail "--drivers refused wrote to standard output: $(cat refused.out)"
      [ -z "$(windows_named Kestrom)" ] || fail "a window for drivers that cannot be used"
      # A broken library beside the program: said once the window is up, and the program
      # runs on the simulated modules.
      mkdir -m 700 beside
      cp "$KESTROM" beside/kestrom
      printf 'not a library\n' >beside/libkapmod.so
      chmod 600 beside/libkapmod.so
      KESTROM=$PWD/beside/kestrom start_program
      answered=0
      while box=$(wait_dialog Kestrom 3); do
        answer "$box" Return
        answered=$((answered + 1))
        [ "$answered" -le 5 ] || fail "more messages than libraries"
      done
      [ "$answered" -ge 1 ] || fail "no message about the broken library beside the program"
      grep -q "libkapmod.so in $PWD/beside cannot be loaded" program.log 2>/dev/null ||
        log "(the message is not in the log: it was shown in its box)"
      exit_program
      ;;

    open-file)
      # kestrom FILE, as a file manager's double click starts it: the window shows the file
      # (its caption names it, Save as writes the same points); a damaged file and a
      # missing one are told in Open's message box, and the window stays.
      start_window_manager
      cp "$(dirname "$0")/../fixtures/five_points.frm" sample.frm
      start_program_captioned 'Kestrom - \[sample\.frm\]' --simulate sample.frm
      ! has_dialog Kestrom 2 || fail "a message at start-up for a sound file"
      open_menu alt+f
      key v
      dialog=$(wait_dialog "Save as") || fail "File > Save as opened no dialog"
      key ctrl+a
      xdotool type --delay 30 copy
      answer "$dialog" Return
      wait_until 10 test -s copy.frm || fail "Save as wrote no copy.frm: $(ls)"
      "$KESTROM_EXPORT" sample.frm sample.txt || fail "kestrom-export refused sample.frm"
      "$KESTROM_EXPORT" copy.frm copy.txt || fail "kestrom-export refused copy.frm"
      cmp -s sample.txt copy.txt || fail "the window's points are not the file's: $(diff sample.txt copy.txt)"
      [ "$(point_lines copy.txt)" -eq 5 ] || fail "copy.frm holds $(point_lines copy.txt) points, not 5"
      exit_program
      for file in damaged missing; do
        [ "$file" = damaged ] && printf 'short' >damaged.frm
        start_program --simulate "$file.frm"
        box=$(wait_dialog Kestrom 10) || fail "no message about the $file file"
        answer "$box" Return
        caption_is Kestrom || fail "the caption after the $file file: $(xdotool getwindowname "$MAIN")"
        exit_program
      done
      ;;

    home-settings)
      # Started in the home directory, as from the desktop's menu: Config write keeps the
      # settings in the configuration directory, never in the home. Started in a data
      # folder, they are that folder's.
      start_window_manager
      mkdir -m 700 home data
      home=$PWD/home
      config=$XDG_CONFIG_HOME/Kestrom
      cd "$home"
      HOME=$home start_program --simulate
      open_menu alt+f
      key c
      wait_until 10 test -s "$config/tavrine.ini" ||
        fail "Config write from the home wrote no $config/tavrine.ini: $(ls -a)"
      [ ! -e tavrine.ini ] || fail "Config write from the home wrote into the home"
      [ "$(stat -c %a "$config")" = 700 ] || fail "$config has the mode $(stat -c %a "$config")"
      exit_program
      cd ../data
      HOME=$home start_program --simulate
      open_menu alt+f
      key c
      wait_until 10 test -s tavrine.ini || fail "Config write from a data folder wrote no tavrine.ini"
      exit_program
      cd ..
      ;;

    prepare)
      start_window_manager
      start_program --simulate
      # Work > Measurement by its key. From the time minimum, which has the focus, in tab
      # order: time max, capacitance min and max, damping, period.
      back_to_main
      key m
      box=$(wait_dialog "Measuring parameters") || fail "M opened no measuring parameters"
      key Tab Tab Tab Tab Tab ctrl+a
      xdotool type --delay 30 0.5
      # Past electrodes and vessel to Waiting, then Stop if break: no membrane forms in the
      # first seconds, and neither switch may hold the run back or end it.
      key Tab Tab Tab ctrl+a
      xdotool type --delay 30 no
      key Tab ctrl+a
      xdotool type --delay 30 no
      answer "$box" Return

      # Work > Description from the menu: the name, the field after the OK button.
      open_menu alt+w
      key d
      box=$(wait_dialog "Measurement description") || fail "Work > Description opened no dialog"
      key Tab
      xdotool type --delay 30 "Bilayer e2e"
      answer "$box" Return

      # Setup > Capacitance calibration: Enter is Execute (a zeroing, Zero mode being
      # checked); Alt+O is OK, whose question has the dialog's caption; Y saves.
      open_menu alt+s
      key c
      calibration=$(wait_dialog "Capacitance calibration") || fail "Setup > Capacitance calibration opened no dialog"
      key Return
      key alt+o
      question() { [ "$(xdotool getactivewindow 2>/dev/null)" != "$calibration" ] && active_dialog "Capacitance calibration"; }
      wait_until 10 question >/dev/null || fail "OK asked no question about kapmod.cal"
      box=$(question)
      answer "$box" y
      wait_until 10 gone "$calibration" || fail "the calibration dialog stayed open"
      # The dialog closes right behind its question, before it is active again, so the
      # window manager may leave the focus nowhere: a click on the tool strip beside the
      # buttons, as a user would, when the main window has not got it back.
      wait_until 3 main_active || click_button 700
      [ "$(stat -c %s kapmod.cal 2>/dev/null)" = 192 ] || fail "kapmod.cal is not the 192 bytes of a table"
      # The zero offset in use (a 6-byte real at byte 96): the stray capacitance the zeroing
      # found, not the neutral 0.
      offset=$(od -An -tx1 -j 96 -N6 kapmod.cal | tr -d ' ')
      [ "$offset" != 000000000000 ] || fail "the zeroing left the offset at 0"

      # Setup > Graph setup, closed by Escape.
      open_menu alt+s
      key g
      box=$(wait_dialog "Graph setup") || fail "Setup > Graph setup opened no dialog"
      answer "$box" Escape

      # A run at the new period, saved through the real save dialog.
      back_to_main
      key r
      sleep 3
      key s
      back_to_main
      key F3
      dialog=$(wait_dialog "Save as") || fail "F3 opened no save dialog"
      xdotool type --delay 30 prepared
      answer "$dialog" Return
      wait_until 10 test -s prepared.frm || fail "the save dialog wrote no prepared.frm"
      "$KESTROM_EXPORT" prepared.frm >prepared.txt || fail "kestrom-export refused prepared.frm"
      points=$(point_lines prepared.txt)
      [ "$points" -ge 2 ] || fail "prepared.frm holds $points points: $(cat prepared.txt)"
      grep -qE $'^Period: +0\\.5\r?$' prepared.txt || fail "the period typed is not in the file: $(head -n 16 prepared.txt)"
      grep -qE $'^Name: Bilayer e2e\r?$' prepared.txt || fail "the name typed is not in the file: $(head -n 16 prepared.txt)"
      log "prepared.frm: $points points"
      exit_program
      ;;

    print)
      # A printer is there (the test's own print server): the dialog offers it first.
      start_cups
      start_window_manager
      start_program --simulate
      # A left margin of 3 cm.
      record_with_margins 6.5 3
      # The stored options' LeftMargin (settings offset 7532 + 179) is the Real6 3.0.
      margin=$(od -An -tx1 -j 7711 -N 6 tavrine.ini | tr -d ' \n')
      [ "$margin" = 820000000040 ] || fail "the left margin typed is not stored: $margin"
      # F5: the print dialog, on the printer; Alt+N reaches its list of printers, End its
      # last entry, printing to a file; Alt+F the output file; Return prints.
      back_to_main
      key F5
      dialog=$(wait_dialog Print 20) || fail "F5 opened no print dialog"
      # The dialog fills its list of printers from the print server after it maps; keys
      # sent before that land on a list that is not there yet (seen on a loaded machine).
      sleep 2
      key alt+n End alt+f ctrl+a
      xdotool type --delay 20 "$PWD/printed.pdf"
      # The file field enables and takes the name as the printer changes; let it settle.
      sleep 0.5
      answer "$dialog" Return
      wait_until 20 test -s printed.pdf || fail "printing wrote no printed.pdf"
      pdfinfo printed.pdf | grep -qE '^Pages: +1$' || fail "printed.pdf: $(pdfinfo printed.pdf)"
      pdftotext -raw printed.pdf - | grep -qx 'File: run.frm' ||
        fail "printed.pdf names no file: $(pdftotext -raw printed.pdf - | head -n 3)"
      "$KESTROM_EXPORT" --pdf exported.pdf run.frm || fail "kestrom-export --pdf refused run.frm"
      pdftoppm -r 150 -gray -singlefile printed.pdf printed
      pdftoppm -r 150 -gray -singlefile exported.pdf exported
      cmp -s printed.pgm exported.pgm || fail "the printed page and the exported page differ"
      log "printed.pdf and exported.pdf show the same page"
      # F5 and Return again: the dialog kept printing to that file; nothing went to paper.
      rm printed.pdf
      back_to_main
      key F5
      dialog=$(wait_dialog Print 20) || fail "the second F5 opened no print dialog"
      answer "$dialog" Return
      wait_until 20 test -s printed.pdf ||
        fail "the second F5, Return wrote no printed.pdf; jobs of the printer: $(lpstat -W all -o 2>&1)"
      [ "$(cups_jobs_ended)" -eq 0 ] && ! cups_jobs_waiting ||
        fail "a page went to the printer: $(lpstat -W all -o 2>&1)"
      pdftoppm -r 150 -gray -singlefile printed.pdf again
      cmp -s again.pgm exported.pgm || fail "the second print is not the page of the first"
      log "the second print went to printed.pdf again"
      exit_program
      ;;

    cups)
      # The page through a real print queue: Qt's CUPS support, the test's own print
      # server, its filters and the PDF printer; with margins of 0 the frame lies on the
      # edge of the printable area.
      start_cups
      start_window_manager
      start_program --simulate
      # The left and top margins 0.
      record_with_margins 8 0 0
      # F5: the dialog opens on the system's default printer, the queue; Return prints.
      back_to_main
      key F5
      dialog=$(wait_dialog Print 20) || fail "F5 opened no print dialog"
      answer "$dialog" Return
      cups_page queued.pdf
      pdfinfo queued.pdf | grep -qE '^Pages: +1$' || fail "queued.pdf: $(pdfinfo queued.pdf)"
      pdfinfo queued.pdf | grep -q 'Page size: *595 x 842 pts' || fail "not A4: $(pdfinfo queued.pdf)"
      "$KESTROM_EXPORT" --pdf exported.pdf run.frm || fail "kestrom-export --pdf refused run.frm"
      # At 150 dpi the printable area begins 21 pixels in (10 points); the frame is 945 by
      # 1417 pixels from there, its middle line 709 down. Each line is looked for across it,
      # where no tick, text or curve is: the left and right lines in a row of the text block,
      # the top line in a column a quarter across, the bottom one between two ticks.
      row=520
      check() { # name, area, pixels: the queue's page shows it where kestrom-export's does
        local queued exported
        queued=$(ink_box queued.pdf "$2" "$3" "$4" "$5")
        exported=$(ink_box exported.pdf "$2" "$3" "$4" "$5")
        near "$queued" "$exported" "${6:-1}" ||
          fail "$1: the queue's page shows $queued, the exported page $exported"
        log "$1 at $queued"
        echo "$queued"
      }
      left=$(check "the left line" 0 "$row" 45 1)
      top=$(check "the top line" 260 0 1 60)
      check "the right line" 930 "$row" 80 1 >/dev/null
      check "the bottom line" 540 1400 1 80 >/dev/null
      # The curve: the first seconds, right of the left edge's ticks, below the middle line.
      # Its points are rounded to 1200 dpi on the queue's page and to 300 dpi on the exported
      # one, and the area cuts it where it rises steeply: within two pixels.
      check "the curve" 35 740 100 680 2 >/dev/null
      # Nothing outside the printable area: the lines on its edge lie inside it.
      read -r l _ <<<"$left"
      read -r _ t _ <<<"$top"
      [ "$l" -ge 20 ] && [ "$t" -ge 20 ] || fail "the frame's corner $l, $t lies outside the printable area"
      [ "$(ink_box queued.pdf 0 0 20 1754)" = none ] && [ "$(ink_box queued.pdf 0 0 1240 20)" = none ] ||
        fail "the queue's page has ink outside the printable area"
      log "the queue's page shows the four frame lines and the curve"
      exit_program
      ;;

    examine)
      start_window_manager
      start_program --simulate
      # The membrane forms 5 s after the start: a few seconds of points follow, at 0.1 s
      # each, between 1 and 2 nF.
      back_to_main
      key r
      sleep 9
      key s
      # Window coordinates: the client area lies below the menu bar; its plot starts 65
      # pixels from the left and ends 25 above the bottom. Those seconds lie in the first
      # 40 columns of the plot (0 to 100 s), and a click picks the point nearest in time to
      # its column, whatever its row. A fifth of the window's height is high on the
      # capacitance axis (above 4 nF of 5) whatever the menu bar's height.
      eval "$(xdotool getwindowgeometry --shell "$MAIN")"
      middle=$((HEIGHT / 2))
      high=$((HEIGHT / 5))
      # Presses far enough apart in time not to make double clicks.
      pick() {
        log "click at $1, $2"
        xdotool mousemove --window "$MAIN" "$1" "$2" click 1
        sleep 0.7
      }
      # The program asks for the Shift key when it handles the press, as it is then: the key
      # stays down well after the click, for a machine slow to handle it.
      correct() {
        log "Shift-click at $1, $2"
        xdotool keydown shift
        sleep 0.3
        xdotool mousemove --window "$MAIN" "$1" "$2" click 1
        sleep 1.5
        xdotool keyup shift
        sleep 0.7
      }
      back_to_main
      pick 70 "$middle"
      correct 70 "$high"
      pick 90 "$middle"
      correct 90 "$high"
      key ctrl+z
      back_to_main
      key F3
      dialog=$(wait_dialog "Save as") || fail "F3 opened no save dialog"
      xdotool type --delay 30 examined
      answer "$dialog" Return
      wait_until 10 test -s examined.frm || fail "the save dialog wrote no examined.frm"
      "$KESTROM_EXPORT" examined.frm >examined.txt || fail "kestrom-export refused examined.frm"
      points=$(point_lines examined.txt)
      corrected=$(tail -n +17 examined.txt | awk -F '\t' 'NF == 2 && $2 + 0 > 3.5' | wc -l)
      [ "$points" -ge 2 ] || fail "examined.frm holds $points points: $(cat examined.txt)"
      [ "$corrected" -eq 1 ] || fail "$corrected points high up instead of 1: $(cat examined.txt)"
      log "examined.frm: $points points, one corrected"
      # Saved: Exit asks nothing.
      exit_program
      ;;

    journal)
      # The recording journal: killed with SIGKILL while paused, then while recording, and
      # recovered at a next start by keys in the list of left recordings; the points
      # compared with witnesses that do not go through the journal (files saved a moment
      # before each kill).
      journals="$XDG_STATE_HOME/kestrom/journal"
      journal_count() { find "$journals" -maxdepth 1 -name 'kestrom-*.journal' 2>/dev/null | wc -l; }
      journals_are() { [ "$(journal_count)" -eq "$1" ]; }
      # The latest journal (the names sort by their time of creation).
      journal_file() { ls "$journals"/kestrom-*.journal 2>/dev/null | tail -1; }
      journal_bytes() {
        local f
        f=$(journal_file)
        if [ -n "$f" ]; then stat -c %s "$f"; else echo 0; fi
      }
      # Header 64 bytes, the method record 742, then 26 bytes a point.
      journal_has() { [ "$(journal_bytes)" -ge $((64 + 742 + $1 * 26)) ]; }
      grown_by() { [ "$(journal_bytes)" -ge $(($1 + $2 * 26)) ]; }
      save_as() {
        open_menu alt+f
        key v
        local dialog
        dialog=$(wait_dialog "Save as") || fail "File > Save as opened no dialog"
        xdotool type --delay 20 "$1"
        answer "$dialog" Return
        wait_until 10 test -s "$1.frm" || fail "the save dialog wrote no $1.frm"
      }
      kill_program() {
        log "kill -9 $PID"
        kill -9 "$PID"
        wait "$PID" 2>/dev/null || true
        PID=""
        wait_until 10 unmanaged "$MAIN" || fail "the window manager still lists the killed window"
      }
      # The question comes before the main window; KEYS... answer it (Return recovers the
      # recording selected, the latest).
      start_and_answer() {
        log "start kestrom"
        BEFORE=""
        QT_QPA_PLATFORM=xcb "$KESTROM" --simulate >>"$PWD/program.log" 2>&1 &
        PID=$!
        local box
        box=$(wait_dialog Kestrom 20) || fail "no recovery question"
        answer "$box" "$@"
        wait_until 20 main_window_up || fail "no main window after the recovery question"
      }
      # FILE.points: the point lines of kestrom-export of FILE.frm, after its 16 header lines.
      points_of() {
        "$KESTROM_EXPORT" "$1.frm" >"$1.txt" || fail "kestrom-export refused $1.frm"
        tail -n +17 "$1.txt" >"$1.points"
        wc -l <"$1.points"
      }
      is_prefix() { cmp -s "$1" <(head -c "$(stat -c %s "$1")" "$2"); }

      start_window_manager
      start_program --simulate
      back_to_main
      key r
      # The run waits for the membrane (5 s after the start), then records at 0.1 s.
      wait_until 40 journal_has 20 || fail "no points reached the journal"
      key p
      save_as witness1
      kill_program
      [ -n "$(journal_file)" ] || fail "the kill left no journal"
      start_and_answer Return
      save_as rec1
      n1=$(points_of witness1)
      r1=$(points_of rec1)
      log "witness1: $n1 points, recovered: $r1"
      [ "$n1" -ge 20 ] || fail "witness1.frm holds only $n1 points"
      cmp -s witness1.points rec1.points || fail "the recovered points differ from the witness's"
      [ -z "$(journal_file)" ] || fail "the save after the recovery left the journal"

      # Continue carries the recovered experiment on, in a new journal with all its points.
      back_to_main
      key c
      wait_until 20 journal_has "$r1" || fail "Continue made no journal with the recovered points"
      start_bytes=$(journal_bytes)
      wait_until 40 grown_by "$start_bytes" 20 || fail "the continued run journalled no points"
      save_as witness2
      # A few more points that only the journal holds (the save's record is about three
      # points long), then the kill in the middle of the recording.
      saved_bytes=$(journal_bytes)
      wait_until 20 grown_by "$saved_bytes" 8 || fail "the run journalled nothing after the save"
      kill_program

      # Kept for later by Escape; a new run (nothing unsaved in memory: no save question)
      # is killed too, so that two recordings are left.
      start_and_answer Escape
      [ "$(journal_count)" -eq 1 ] || fail "Escape did not keep the journal: $(ls -A "$journals")"
      back_to_main
      key r
      wait_until 40 journals_are 2 || fail "the new run made no journal of its own"
      wait_until 40 journal_has 5 || fail "the new run journalled no points"
      kill_program
      # A file named as a journal that is none: said once, then set aside.
      bad="$journals/kestrom-20200101-000000-1-0.journal"
      head -c 200 /dev/urandom >"$bad"

      log "start kestrom with two recordings and a damaged journal"
      BEFORE=""
      QT_QPA_PLATFORM=xcb "$KESTROM" --simulate >>"$PWD/program.log" 2>&1 &
      PID=$!
      box=$(wait_dialog Kestrom 20) || fail "no message about the damaged journal"
      answer "$box" Return
      [ -f "$bad.unreadable" ] || fail "the damaged journal was not set aside: $(ls -A "$journals")"
      [ ! -e "$bad" ] || fail "the damaged journal is still offered"
      # The list of two, the latest selected: Down selects the older one, Return recovers it.
      box=$(wait_dialog Kestrom 20) || fail "no recovery question after the message"
      answer "$box" Down Return
      wait_until 20 main_window_up || fail "no main window after the recovery"
      save_as rec2
      n2=$(points_of witness2)
      r2=$(points_of rec2)
      log "witness2: $n2 points, recovered: $r2, journalled after the witness: $((r2 - n2))"
      [ "$r2" -ge $((n2 + 5)) ] || fail "only $((r2 - n2)) points after witness2 were recovered"
      is_prefix witness2.points rec2.points || fail "witness2's points are not the first recovered"
      is_prefix rec1.points rec2.points || fail "the first recovery's points are not the first"
      [ "$(journal_count)" -eq 1 ] || fail "not only the later recording's journal is left: $(ls -A "$journals")"
      exit_program

      # The one left is the only question (the damaged one is not mentioned again): Alt+D
      # asks whether to discard it, Y does.
      log "start kestrom with one recording left"
      BEFORE=""
      QT_QPA_PLATFORM=xcb "$KESTROM" --simulate >>"$PWD/program.log" 2>&1 &
      PID=$!
      box=$(wait_dialog Kestrom 20) || fail "no recovery question"
      answer "$box" alt+d
      box=$(wait_dialog Kestrom 10) || fail "Discard asked no second question"
      answer "$box" y
      wait_until 20 main_window_up || fail "no main window after the discard"
      [ "$(journal_count)" -eq 0 ] || fail "the discarded journal is left: $(ls -A "$journals")"
      exit_program
      [ "$(ls -A "$journals")" = "$(basename "$bad").unreadable" ] ||
        fail "the journal folder holds more than the set-aside file: $(ls -A "$journals")"
      ;;

    marks)
      start_window_manager
      start_program --simulate
      back_to_main
      key r
      sleep 6.5
      # The entry opens in the window; the run goes on while the text is typed.
      key e
      sleep 0.3
      xdotool type --delay 40 "protein added"
      key Return
      sleep 1
      click_button 150 # Stop
      key F3
      dialog=$(wait_dialog "Save as") || fail "F3 opened no save dialog"
      xdotool type --delay 30 marked
      answer "$dialog" Return
      wait_until 10 test -s marked.marks || fail "the save wrote no marked.marks: $(ls)"
      line=$(sed -n 3p marked.marks)
      [[ "$(head -n 1 marked.marks)" == "Kestrom event marks, version 2" ]] ||
        fail "marked.marks begins with $(head -n 1 marked.marks)"
      [[ "$(sed -n 2p marked.marks)" == "$(owner_line marked.frm)" ]] ||
        fail "marked.marks names $(sed -n 2p marked.marks), not $(owner_line marked.frm)"
      [[ "$line" =~ ^[0-9]+\.[0-9]{3}$'\t'[0-9]+$'\t'"protein added"$ ]] ||
        fail "the mark in marked.marks is '$line'"
      [ "$(wc -l <marked.marks)" -eq 3 ] || fail "marked.marks: $(cat marked.marks)"
      log "marked.marks: $line"
      exit_program

      # Started again: Open reads the mark back, Save as writes it again.
      start_program --simulate
      back_to_main
      key F2
      dialog=$(wait_dialog Open) || fail "F2 opened no open dialog"
      xdotool type --delay 30 marked.frm
      answer "$dialog" Return
      wait_until 10 caption_is "Kestrom - [marked.frm]" || fail "marked.frm was not opened"
      open_menu alt+f
      key v
      dialog=$(wait_dialog "Save as") || fail "File > Save as opened no dialog"
      key ctrl+a
      xdotool type --delay 30 again
      answer "$dialog" Return
      wait_until 10 test -s again.marks || fail "Save as wrote no again.marks: $(ls)"
      # The same marks, each file naming its own experiment file.
      same_marks() {
        cmp -s <(tail -n +3 marked.marks) <(tail -n +3 "$1") &&
          [[ "$(sed -n 2p "$1")" == "$(owner_line "$2")" ]]
      }
      wait_until 5 same_marks again.marks again.frm || fail "again.marks: $(cat again.marks)"
      "$KESTROM_EXPORT" marked.frm out.txt 2>export.log || fail "kestrom-export refused marked.frm"
      same_marks out.marks.txt out.txt || fail "out.marks.txt: $(cat out.marks.txt 2>&1)"
      grep -q "wrote the event mark of marked.marks" export.log ||
        fail "kestrom-export said: $(cat export.log)"

      # A new run, without marks, saved and renamed over again.frm beside again.marks: what
      # a save of it as again.frm killed between its two renames leaves.
      back_to_main
      key r
      sleep 6.5 # past the wait for a membrane, as the first run
      click_button 150 # Stop
      key F3
      dialog=$(wait_dialog "Save as") || fail "F3 after a new run opened no save dialog"
      xdotool type --delay 30 next
      answer "$dialog" Return
      wait_until 10 test -s next.frm || fail "the save wrote no next.frm: $(ls)"
      [ ! -e next.marks ] || fail "a run without marks has next.marks"
      mv next.frm again.frm
      key F2
      dialog=$(wait_dialog Open) || fail "F2 opened no open dialog"
      xdotool type --delay 30 again.frm
      answer "$dialog" Return
      box=$(wait_dialog Kestrom 10) || fail "Open beside the former marks said nothing"
      wait_until 10 caption_is "Kestrom - [again.frm]" || fail "again.frm was not opened"
      if [ -n "${KESTROM_E2E_SHOTS:-}" ] && command -v import >/dev/null; then
        import -window root "$KESTROM_E2E_SHOTS/marks-of-another-experiment.png" 2>/dev/null || true
      fi
      answer "$box" Return
      open_menu alt+f
      key v
      dialog=$(wait_dialog "Save as") || fail "File > Save as opened no dialog"
      key ctrl+a
      xdotool type --delay 30 checked
      answer "$dialog" Return
      wait_until 10 test -s checked.frm || fail "Save as wrote no checked.frm: $(ls)"
      [ ! -e checked.marks ] || fail "the former marks were taken: $(cat checked.marks)"
      "$KESTROM_EXPORT" again.frm out2.txt 2>export2.log || fail "kestrom-export refused again.frm"
      grep -q "they belong to another experiment" export2.log ||
        fail "kestrom-export said: $(cat export2.log)"
      [ ! -e out2.marks.txt ] || fail "kestrom-export wrote the former marks: $(cat out2.marks.txt)"
      exit_program
      ;;

    c-driver)
      # The tests' own driver set, written in C from drivers/README.md and built with its
      # command (tests/drivers/c_driver): taken without a word, it records what its source
      # says. Every reading is 2345 raw, the zero reading 12.5: through the neutral
      # calibration, without vessel, every point is 2332.5 pF.
      [ -f "${KESTROM_C_DRIVERS:-}/libkapmod.so" ] || fail "no C driver set in '${KESTROM_C_DRIVERS:-}'"
      start_window_manager
      start_program --drivers "$KESTROM_C_DRIVERS"
      ! has_dialog Kestrom 2 || fail "a message at start-up: the C driver set was not taken"
      # The capacitance axis up to 900 pF (the third field after the time minimum, which has
      # the focus): the values are written in pF with one decimal.
      back_to_main
      key m
      box=$(wait_dialog "Measuring parameters") || fail "M opened no measuring parameters"
      key Tab Tab Tab ctrl+a
      xdotool type --delay 30 "900 pF"
      answer "$box" Return
      back_to_main
      key r
      sleep 2
      key s
      back_to_main
      key F3
      dialog=$(wait_dialog "Save as") || fail "F3 opened no save dialog"
      xdotool type --delay 30 cdriver
      answer "$dialog" Return
      wait_until 10 test -s cdriver.frm || fail "the save dialog wrote no cdriver.frm"
      "$KESTROM_EXPORT" cdriver.frm >cdriver.txt || fail "kestrom-export refused cdriver.frm"
      points=$(point_lines cdriver.txt)
      [ "$points" -ge 3 ] || fail "cdriver.frm holds $points points: $(cat cdriver.txt)"
      grep -qE $'^\[s\]\t\[pF\]\r?$' cdriver.txt || fail "the export is not in pF: $(head -n 18 cdriver.txt)"
      rows=$(tail -n +17 cdriver.txt | tr -d '\r ' | grep -E $'^[0-9.]+\t[0-9.]+$')
      values=$(echo "$rows" | cut -f2 | sort -u)
      [ "$values" = 2332.5 ] || fail "the points are not all 2332.5 pF: $(cat cdriver.txt)"
      echo "$rows" | cut -f1 | awk 'NR > 1 && $1 <= last { exit 1 } { last = $1 }' ||
        fail "the times do not increase: $(cat cdriver.txt)"
      log "cdriver.frm: $points points of 2332.5 pF"
      exit_program
      ;;

    timer-wrap | flaky-converter | slow-read)
      # The run waits for the membrane (5 s after Run), then records. timer-wrap: the
      # timer module's clock wraps 20 s after the program started, inside the recording;
      # flaky-converter: drops of the converter all along; slow-read: 7 s after Run one
      # reading blocks for 3 s.
      start_window_manager
      start_program "--simulate=$case_name"
      time_axis_to_60s
      # Seconds before Run, seconds from Run to Stop.
      declare -A before_run=([timer-wrap]=8 [flaky-converter]=0 [slow-read]=0)
      declare -A recording=([timer-wrap]=15 [flaky-converter]=8 [slow-read]=11.5)
      declare -A long_gaps=([timer-wrap]=0 [flaky-converter]=0 [slow-read]=1)
      sleep "${before_run[$case_name]}"
      back_to_main
      key r
      sleep "${recording[$case_name]}"
      key s
      save_recording recorded
      points=$(sound_recording recorded.txt "${long_gaps[$case_name]}") ||
        fail "recorded.frm is no sound recording: $points"
      log "recorded.frm: $points sound points"
      exit_program
      ;;

    unplug-mid-window)
      # 7 s after Run the converter goes away in the middle of an averaging window: the
      # run stops with the converter's message; the points before it are a sound recording.
      start_window_manager
      start_program --simulate=unplug-mid-window
      time_axis_to_60s
      back_to_main
      key r
      box=$(wait_dialog Kestrom 20) || fail "the converter gone showed no message"
      answer "$box" Return
      save_recording recorded
      points=$(sound_recording recorded.txt 0) || fail "recorded.frm is no sound recording: $points"
      last=$(tail -n 1 recorded.txt | cut -f1 | tr -d ' \r')
      awk -v t="$last" 'BEGIN { exit !(t < 2.2) }' || fail "the last point at $last s, after the converter went away"
      log "recorded.frm: $points sound points, the last at $last s"
      exit_program
      ;;

    remote-browser)
      # The remote view left on in the user's settings, on a port of the test's own, control
      # allowed; the page opened in headless Chromium while the program records.
      port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
      token=0123456789abcdef0123456789abcdef
      mkdir -p "$XDG_CONFIG_HOME/Kestrom"
      printf 'enabled=true\nport=%s\nallow_control=true\ntoken=%s\n' "$port" "$token" \
        >"$XDG_CONFIG_HOME/Kestrom/remote.ini"
      start_window_manager
      start_program --simulate
      back_to_main
      key r
      sleep 2
      python3 "$(dirname "$0")/remote_browser.py" "$port" "$token" ready "window mark" \
        >browser.log 2>&1 &
      browser=$!
      ready_or_ended() { test -s ready || ! kill -0 "$browser" 2>/dev/null; }
      wait_until 40 ready_or_ended && test -s ready || fail "the page did not get ready: $(cat browser.log)"
      back_to_main
      key e
      sleep 0.3
      xdotool type --delay 30 "window mark"
      key Return
      wait "$browser" || fail "in the browser: $(cat browser.log)"
      log "$(cat browser.log)"
      # The program listens while it runs, and nothing listens once it has ended.
      exit_program n
      if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 2)" 2>/dev/null; then
        fail "port $port still listens after the program ended"
      fi
      ;;

    small-screen)
      start_window_manager
      start_program --simulate
      back_to_main
      # The frame around the client area, as the window manager draws it.
      frame=($(xprop -id "$MAIN" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'))
      [ ${#frame[@]} -eq 4 ] || fail "no frame extents: ${frame[*]}"
      eval "$(xdotool getwindowgeometry --shell "$MAIN")"
      log "the window at $X,$Y, $WIDTH x $HEIGHT, frame ${frame[*]}"
      [ $((X - frame[0])) -ge 0 ] && [ $((Y - frame[2])) -ge 0 ] &&
        [ $((X + WIDTH + frame[1])) -le 1024 ] && [ $((Y + HEIGHT + frame[3])) -le 768 ] ||
        fail "the window ($X,$Y $WIDTH x $HEIGHT) is not inside the 1024 x 768 screen"
      # Made small: the window manager keeps it at the least size the program gives.
      xdotool windowsize "$MAIN" 300 150
      small() {
        eval "$(xdotool getwindowgeometry --shell "$MAIN")"
        [ "$WIDTH" -lt 880 ]
      }
      wait_until 5 small || fail "the window stayed $WIDTH x $HEIGHT after it was made small"
      sleep 0.5
      eval "$(xdotool getwindowgeometry --shell "$MAIN")"
      log "made small: $WIDTH x $HEIGHT"
      # The nine buttons end at 541 in the client area, the status row further right.
      [ "$WIDTH" -ge 600 ] || fail "the small window is $WIDTH pixels wide: Save and Print are cut off"
      # The middle of Save (420..480) and of Print (480..541) in the button row.
      back_to_main
      click_button 450
      box=$(wait_dialog "Save as") || fail "a click on Save in the small window opened no save dialog"
      answer "$box" Escape
      back_to_main
      click_button 510
      box=$(wait_dialog Print 20) || fail "a click on Print in the small window opened no print dialog"
      answer "$box" Escape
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
# number of its own (so that tests starting at once never meet).
case_name=$1
here=$(dirname "$(realpath "$0")")
for tool in Xvfb xdotool xprop openbox pdfinfo pdftotext pdftoppm; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/run" "$work/state" "$work/config"
# The recording journals go to the test's own state directory, never the machine's home;
# what the toolkit's dialogs keep goes to the test's own configuration directory. The
# print server is the test's own where a case starts one, else none: never the machine's.
export KESTROM KESTROM_EXPORT XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" \
  XDG_CONFIG_HOME="$work/config" CUPS_SERVER="$work/no-print-server"
KESTROM=$(realpath "$2")
KESTROM_EXPORT=$(realpath "$3")
# The screen of the X server: the small one where the case is about it.
screen=1280x1024x24
[ "$case_name" = small-screen ] && screen=1024x768x24
# The display number is chosen here, at random from a wide range, and not by the server
# (-displayfd): a server searching for a free number creates its sockets before it takes
# the number's lock, and so could take the socket of a server of a test started at the same
# moment. A server given a number that is taken ends at once, and another number is tried.
for attempt in $(seq 1 10); do
  display=$((200 + RANDOM % 20000))
  Xvfb ":$display" -screen 0 "$screen" -nolisten tcp 2>"$work/xvfb.log" &
  xvfb=$!
  export DISPLAY=":$display" XVFB_PID=$xvfb
  # Ours once the number's lock names our server (a server there before us answers too).
  for _ in $(seq 1 100); do
    kill -0 "$xvfb" 2>/dev/null || break
    owner=$( (tr -d ' \n' <"/tmp/.X$display-lock") 2>/dev/null || true)
    if [ "$owner" = "$xvfb" ] && xprop -root >/dev/null 2>&1; then
      break 2
    fi
    sleep 0.1
  done
  echo "attempt $attempt: no X server on display $DISPLAY: $(cat "$work/xvfb.log")"
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
done
[ -n "$xvfb" ] || { echo "Xvfb did not start"; exit 1; }
cd "$work/run"
timeout 100 bash "$here/e2e_test.sh" --inside "$case_name"
