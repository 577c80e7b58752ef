#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# The package on a desktop: its files unpacked from the .deb into a private tree and
# registered there as dpkg's triggers register them on a system (update-mime-database,
# update-desktop-database); then asked as a desktop asks, through XDG_DATA_DIRS: the file
# type of a .frm file (xdg-mime query filetype), the program that opens it (xdg-mime query
# default), and a double click's gio open, which starts the packaged kestrom on the file in
# an X server of its own (Xvfb): its window comes up captioned with the file's name.
# Nothing reaches the machine's own desktop: home, configuration, data, state and runtime
# directories are the test's.
# Usage: desktop_test.sh PACKAGE.deb SAMPLE.frm
set -euo pipefail
deb=$(realpath "$1")
sample=$(realpath "$2")
for tool in dpkg-deb update-mime-database update-desktop-database desktop-file-validate xdg-mime \
  gio xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
id=org.kestrom.Kestrom
type=application/x-kestrom-experiment

# ---- the files, as the package installs them
root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
entry=$share/applications/$id.desktop
for f in "$entry" "$share/mime/packages/$id.xml"; do
  [ -f "$f" ] || fail "the package lacks ${f#"$root"/}"
done
# Not even a hint: one main category, so that the menu shows the program once.
hints=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $hints"
[ -z "$hints" ] || fail "desktop-file-validate: $hints"
grep -qx 'Exec=kestrom %f' "$entry" || fail "the desktop entry does not pass the file: $(grep Exec "$entry")"
grep -qx "MimeType=$type;" "$entry" || fail "the desktop entry names no experiment file type"
grep -q "<comment>Kestrom experiment</comment>" "$share/mime/packages/$id.xml" ||
  fail "the file type has no comment"

# ---- a desktop of the test's own that has the package's tree among its data directories
mkdir -p "$work/home" "$work/config" "$work/data" "$work/state" "$work/run"
mkdir -m 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$share:/usr/share" XDG_STATE_HOME="$work/state" \
  XDG_RUNTIME_DIR="$work/runtime" PATH="$root/usr/bin:$PATH"

# ---- registered as the triggers of shared-mime-info and desktop-file-utils do it
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
# A desktop whose file types come from shared-mime-info (through gio), as GNOME's do.
export XDG_CURRENT_DESKTOP=GNOME
unset DBUS_SESSION_BUS_ADDRESS
cd "$work/run"
cp "$sample" run.frm
found=$(xdg-mime query filetype run.frm) || fail "xdg-mime query filetype"
[ "$found" = "$type" ] || fail "xdg-mime query filetype run.frm: '$found', not $type"
found=$(xdg-mime query default "$type") || fail "xdg-mime query default"
[ "$found" = "$id.desktop" ] || fail "xdg-mime query default $type: '$found', not $id.desktop"

# ---- a double click: gio open starts the packaged program on the file
cat >"$work/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
set -u
gio open run.frm || { echo "gio open failed"; exit 1; }
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Kestrom - \[run\.frm\]$' 2>/dev/null | head -1)
  if [ -n "$window" ]; then
    pid=$(xdotool getwindowpid "$window")
    echo "the window of kestrom $pid shows run.frm"
    kill "$pid"
    exit 0
  fi
  sleep 0.2
done
echo "no window captioned 'Kestrom - [run.frm]' appeared; windows:"
for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do xdotool getwindowname "$w"; done
exit 1
INSIDE
chmod +x "$work/inside.sh"
timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$work/inside.sh" || fail "gio open of run.frm"
echo "on the desktop: $type, opened by $id.desktop"
