#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
#
# The real program where no display can be opened: no DISPLAY or WAYLAND_DISPLAY, an X
# display or a Wayland socket that nobody serves, QT_QPA_PLATFORM naming one of those. Each
# time it says so in one line on standard error and ends with status 1, before Qt would
# abort; --help and --version still answer.
# Usage: no_display_test.sh PATH_TO_KESTROM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -m 0700 runtime state config
export XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state XDG_CONFIG_HOME=$work/config
unset XDG_SESSION_TYPE WAYLAND_SOCKET
message="kestrom: cannot open the display (DISPLAY or WAYLAND_DISPLAY not set or unreachable)"
failures=0

# An X display number that no server has.
number=4100
while [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done

# check NAME STATUS STDOUT-PATTERN STDERR ENV... -- ARGS...: the program run with the
# environment less its displays, plus ENV; STDOUT-PATTERN empty: nothing on standard output.
check() {
  local name=$1 status=$2 out_pattern=$3 err=$4
  shift 4
  local env=()
  while [ "$1" != "--" ]; do env+=("$1"); shift; done
  shift
  local got=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${env[@]}" \
    timeout 30 "$program" "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
  local ok=1
  [ "$got" -eq "$status" ] || ok=0
  [ "$(cat "$work/err")" = "$err" ] || ok=0
  if [ -n "$out_pattern" ]; then
    grep -q -- "$out_pattern" "$work/out" || ok=0
  else
    [ ! -s "$work/out" ] || ok=0
  fi
  if [ "$ok" -eq 0 ]; then
    echo "FAIL $name: status $got (expected $status)"
    echo "--- standard output"; cat "$work/out"
    echo "--- standard error"; cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check nothing-set 1 "" "$message" --
check unreachable-x 1 "" "$message" DISPLAY=":$number" --
check unreachable-wayland 1 "" "$message" WAYLAND_DISPLAY=kestrom-nobody --
check wayland-session-without-compositor 1 "" "$message" XDG_SESSION_TYPE=wayland --
check both-unreachable 1 "" "$message" DISPLAY=":$number" WAYLAND_DISPLAY=kestrom-nobody --
check xcb-named 1 "" "$message" QT_QPA_PLATFORM=xcb --
check wayland-named 1 "" "$message" QT_QPA_PLATFORM=wayland DISPLAY=":$number" --
check with-options 1 "" "$message" DISPLAY=":$number" -- --simulate=break
# The command line is answered first: without a display, and a wrong one as before.
check help 0 "^Usage: kestrom" "" -- --help
check version 0 "^License GPLv3+" "" -- --version
check wrong-option 2 "" "kestrom: unknown option '--bogus'
Try 'kestrom --help' for more information." -- --bogus
[ "$failures" -eq 0 ]
