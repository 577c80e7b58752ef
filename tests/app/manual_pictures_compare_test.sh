#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The comparison of the manual's pictures (manual_screenshots.sh --compare) against copies
# of the committed pictures changed as a program change would change them: a block of the
# window redrawn, a window a row smaller, a picture missing, each must be found; a text
# cursor drawn or not (what a blink changes) must not be.
# Usage: manual_pictures_compare_test.sh PATH_TO_MANUAL_SCREENSHOTS_SH REFDIR
set -euo pipefail
script=$1
ref=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect PASS|FAIL CASE EDIT: a copy of the pictures, EDIT run on it (in its folder), and the
# comparison's verdict against the committed ones.
expect() {
  local want=$1 name=$2 edit=$3 got
  rm -rf "$work/made"
  cp -r "$ref" "$work/made"
  (cd "$work/made" && eval "$edit")
  if "$script" --compare "$work/made" "$ref" >"$work/out.txt" 2>&1; then got=PASS; else got=FAIL; fi
  if [ "$got" = "$want" ]; then
    echo "ok: $name: $got"
  else
    echo "WRONG: $name: $got, expected $want"
    cat "$work/out.txt"
    failures=$((failures + 1))
  fi
}

expect PASS "the same pictures" ":"
expect PASS "a text cursor drawn in a field" \
  "mogrify -fill black -draw 'rectangle 70,40 70,55' insert_method.png"
expect FAIL "a button's label redrawn" \
  "mogrify -fill white -draw 'rectangle 60,75 110,90' delete_method.png"
expect FAIL "a mark text drawn elsewhere on the graph" \
  "mogrify -fill red -draw 'rectangle 200,90 300,105' recording_marks.png"
expect FAIL "the window a row smaller" "mogrify -crop +0+1 +repage about.png"
expect FAIL "a picture missing" "rm main_window.png"

[ "$failures" -eq 0 ] || { echo "$failures cases wrong"; exit 1; }
