#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The real program's command line as a script meets it, without any display: the usage,
# command lines it refuses, and driver libraries named with --drivers that cannot be used.
# Each is answered on standard error with exit status 2 before the program looks for a
# display (a program that got that far without one would abort instead).
# Usage: command_line_test.sh PATH_TO_KESTROM LOADER_FIXTURES_DIR
set -euo pipefail
program=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -m 700 runtime state config
export XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failed=0

# expect STATUS STDERR_FIRST_LINE ARGS...: the program ends with STATUS, says nothing on
# standard output (when STATUS is 2) and writes STDERR_FIRST_LINE first on standard error.
expect() {
  local status=$1 line=$2 got=0
  shift 2
  timeout 20 "$program" "$@" >out 2>err || got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAIL: kestrom $*: exit status $got, not $status; standard error: $(cat err)"
    failed=1
  elif [ "$status" -eq 2 ] && [ -s out ]; then
    echo "FAIL: kestrom $*: wrote to standard output: $(cat out)"
    failed=1
  elif [ "$(head -n 1 err)" != "$line" ]; then
    echo "FAIL: kestrom $*: standard error begins '$(head -n 1 err)', not '$line'"
    failed=1
  else
    echo "ok: kestrom $* -> $got"
  fi
}

expect 2 "kestrom: The driver directory $work/nowhere does not exist" --drivers "$work/nowhere"
mkdir -m 700 empty
expect 2 "kestrom: libkapmod.so was not found in $work/empty" --drivers empty
expect 2 "kestrom: libkapmod.so in $fixtures/no-zero lacks KapmodZero" --drivers "$fixtures/no-zero"
# The file to open does not matter when the drivers cannot be used.
expect 2 "kestrom: libkapmod.so in $fixtures/no-zero lacks KapmodZero" \
  --drivers="$fixtures/no-zero" run.frm
expect 2 "kestrom: unexpected argument 'b.frm' (one experiment file at most)" a.frm b.frm
expect 2 "kestrom: unknown option '--frm'" --frm
expect 2 "kestrom: options '--drivers' and '--simulate' exclude each other" \
  --simulate --drivers empty run.frm

# --help names the file among the options.
if ! timeout 20 "$program" --help >help.txt 2>&1 || [ "$(head -n 1 help.txt)" != "Usage: kestrom [OPTIONS] [FILE]" ]; then
  echo "FAIL: kestrom --help: $(head -n 1 help.txt)"
  failed=1
fi
exit "$failed"
