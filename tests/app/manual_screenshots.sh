#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The manual's pictures, made from the real program in a real X server (Xvfb, a fixed
# 1280 x 1024 screen, openbox), driven by real keys (xdotool) on the simulated modules, and
# taken with ImageMagick's `import -window` of each window's client area (no frame, so no
# window manager theme in them). Every state shown is fixed: the main window at its
# default size with nothing recorded, the sample recording with its marks
# (tests/fixtures/five_points.frm), the dialogs as a first start opens them. A picture is
# taken again until two shots in a row are the same, so that no half-painted window is kept.
#
# Usage:
#   manual_screenshots.sh KESTROM OUTDIR
#       writes the pictures into OUTDIR (manual/html/images of the sources to refresh them)
#   manual_screenshots.sh --check KESTROM OUTDIR REFDIR
#       writes them into OUTDIR and compares each with the one of the same name in REFDIR:
#       the same size, and no more than 0.1 % of the pixels (40 at least) differing by more
#       than 10 % (ImageMagick's compare -metric AE -fuzz 10%); fails naming the pictures that
#       differ (their differences drawn in OUTDIR/*.diff.png) and the command to refresh
#       them
#   manual_screenshots.sh --compare MADE_DIR REF_DIR
#       the comparison alone, of pictures made before
set -euo pipefail

here=$(dirname "$(realpath "$0")")

# Every picture the manual shows, as NAME: the pages name them images/NAME.png.
PICTURES="main_window recording_marks mark_entry measuring_parameters description time_axis
  capacitance_axis graph_setup calibration page_setup insert_method delete_method
  module_test about"

if [ "${1:-}" = "--inside" ]; then
  # ---- Inside the X server, in an empty directory
  out=$2
  source "$here/e2e_lib.sh"
  trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; true' EXIT
  start_window_manager

  # shot WINDOW NAME: the client area of WINDOW as NAME.png, a palette of 64 colours
  # without the time stamps ImageMagick writes (a picture made again is the same file).
  shot() {
    local id=$1 name=$2 previous="" current
    for _ in $(seq 1 20); do
      sleep 0.3
      import -window "$id" "$PWD/shot.png" 2>/dev/null || continue
      current=$(md5sum <"$PWD/shot.png")
      [ "$current" = "$previous" ] && break
      previous=$current
    done
    [ -s "$PWD/shot.png" ] || fail "no picture of $name"
    convert "$PWD/shot.png" -strip -colors 64 -define png:exclude-chunks=date,time \
      "PNG8:$out/$name.png"
    log "$name.png: $(identify -format '%wx%h' "$out/$name.png")"
  }

  # dialog_shot TITLE NAME KEYS...: the keys open the dialog TITLE from the main window; it
  # is taken, and closed by Escape.
  dialog_shot() {
    local title=$1 name=$2 id
    shift 2
    back_to_main
    key "$@"
    id=$(wait_dialog "$title") || fail "$* opened no dialog $title"
    shot "$id" "$name"
    answer "$id" Escape
    back_to_main
  }

  start_program --simulate
  back_to_main
  shot "$MAIN" main_window
  dialog_shot "Measuring parameters" measuring_parameters alt+w m
  dialog_shot "Measurement description" description alt+w d
  dialog_shot "Time axis" time_axis x
  dialog_shot "Capacitance axis" capacitance_axis y
  dialog_shot "Graph setup" graph_setup alt+s g
  dialog_shot "Capacitance calibration" calibration alt+s c
  dialog_shot "Page setup" page_setup alt+f u
  # A method inserted (Delete method opens only while there are two to choose from).
  back_to_main
  key alt+m i
  id=$(wait_dialog "Insert method") || fail "Methods > Insert method opened no dialog"
  xdotool type --delay 20 "Long run"
  shot "$id" insert_method
  answer "$id" Return
  dialog_shot "Delete method" delete_method alt+m d
  dialog_shot "Test of modules" module_test alt+h m
  dialog_shot Kestrom about alt+h a
  exit_program

  # The sample recording with its three marks, opened from the command line as a file the
  # user was given; then the mark entry, E with a text typed and not yet taken.
  cp "$here/../fixtures/five_points.frm" run.frm
  cp "$here/../fixtures/five_points.v2.marks" run.marks
  start_program_captioned 'Kestrom - \[run\.frm\]' --simulate run.frm
  # Zoomed by the axis dialogs onto the second the points and marks lie in.
  axes() {
    local id
    back_to_main
    key "$1"
    id=$(wait_dialog "$2") || fail "$1 opened no dialog $2"
    key ctrl+a
    xdotool type --delay 20 "$3"
    key Tab ctrl+a
    xdotool type --delay 20 "$4"
    answer "$id" Return
  }
  axes x "Time axis" "6.2 s" "4.9 s"
  axes y "Capacitance axis" "960 pF" "880 pF"
  back_to_main
  shot "$MAIN" recording_marks
  key e
  xdotool type --delay 20 "Valinomycin added"
  shot "$MAIN" mark_entry
  key Escape
  exit_program
  exit 0
fi

# compare_pictures MADE REF: each picture in MADE against the one of its name in REF; true
# when every one is there, of the same size and with at most 0.1 % of its pixels (40 at
# least) differing by more than 10 % (a text cursor's blink, 16 pixels); else says
# which differ and how, and draws their differences into MADE/NAME.diff.png.
compare_pictures() {
  local made_dir=$1 ref_dir=$2 differ="" name made kept size_made size_kept pixels allowed changed
  for name in $PICTURES; do
    made="$made_dir/$name.png" kept="$ref_dir/$name.png"
    if [ ! -f "$made" ] || [ ! -f "$kept" ]; then
      echo "$name.png: not made, or not in $ref_dir"
      differ+=" $name"
      continue
    fi
    size_made=$(identify -format '%wx%h' "$made")
    size_kept=$(identify -format '%wx%h' "$kept")
    if [ "$size_made" != "$size_kept" ]; then
      echo "$name.png: $size_made, the manual's is $size_kept"
      differ+=" $name"
      continue
    fi
    pixels=$(identify -format '%[fx:w*h]' "$made")
    allowed=$((pixels / 1000))
    [ "$allowed" -ge 40 ] || allowed=40
    changed=$(compare -metric AE -fuzz 10% "$made" "$kept" "$made_dir/$name.diff.png" 2>&1 >/dev/null || true)
    changed=${changed%% *}
    if ! [[ "$changed" =~ ^[0-9]+$ ]] || [ "$changed" -gt "$allowed" ]; then
      echo "$name.png: $changed of $pixels pixels differ (at most $allowed may), see $made_dir/$name.diff.png"
      differ+=" $name"
    else
      echo "$name.png: $size_made, $changed pixels differ"
      rm -f "$made_dir/$name.diff.png"
    fi
  done
  if [ -n "$differ" ]; then
    echo "FAIL: the manual's pictures no longer show the program:$differ"
    return 1
  fi
  echo "every picture of the manual shows the program as it is"
}

if [ "${1:-}" = "--compare" ]; then
  [ $# -eq 3 ] || { echo "usage: $0 --compare MADE_DIR REF_DIR" >&2; exit 2; }
  compare_pictures "$2" "$3"
  exit
fi

# ---- Outside: a private directory and X server, as the end-to-end tests have them
check=""
if [ "${1:-}" = "--check" ]; then
  check=yes
  shift
fi
if [ -n "$check" ]; then want=3; else want=2; fi
[ $# -eq "$want" ] || {
  echo "usage: $0 [--check] KESTROM OUTDIR [REFDIR]" >&2
  exit 2
}
for tool in Xvfb xdotool xprop openbox import convert compare identify flock; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
KESTROM=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")
ref=""
[ -n "$check" ] && ref=$(realpath "$3")
for name in $PICTURES; do rm -f "$out/$name.png" "$out/$name.diff.png"; done
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/state" "$work/config"
export KESTROM XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" \
  XDG_CONFIG_HOME="$work/config" CUPS_SERVER="$work/no-print-server"
# The program's own scale and the fonts of the machine, never the caller's settings.
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_STYLE_OVERRIDE
for attempt in $(seq 1 10); do
  display=$((200 + RANDOM % 20000))
  Xvfb ":$display" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 2>"$work/xvfb.log" &
  xvfb=$!
  export DISPLAY=":$display"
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
# The program starts in a folder of a fixed name, which the About box shows: one picture
# making at a time takes it.
run=/tmp/kestrom-manual-pictures
exec 9>"$run.lock"
flock -w 600 9 || { echo "another making of the pictures holds $run"; exit 1; }
rm -rf "$run"
mkdir -m 700 "$run"
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work" "$run"' EXIT
(
  cd "$run"
  timeout 150 bash "$here/manual_screenshots.sh" --inside "$out"
)
[ -n "$check" ] || exit 0
compare_pictures "$out" "$ref" || {
  echo "Look at the new ones in $out; where the program changed on purpose, refresh them with"
  echo "  $(realpath "$0") $KESTROM $ref"
  exit 1
}
