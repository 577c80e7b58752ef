#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Builds the tests' own driver set (kapmod.c, voltan.c, ticklib.c beside this script) with
# the command that drivers/README.md shows, against the header as the program installs it.
#
# Usage: build_from_readme.sh README BUILD_TREE OUT
#   README      drivers/README.md
#   BUILD_TREE  the CMake build tree, whose install rule puts the header in place
#   OUT         made afresh: OUT/prefix/include/kestrom/kestrom_driver.h (installed by
#               `cmake --install BUILD_TREE --prefix OUT/prefix --component driver_header`),
#               and OUT/lib/{libkapmod,libvoltan,libticklib}.so
#
# The README's command is taken as written: its one line that starts with "cc " in a code
# block, built from kapmod.c into libkapmod.so. Only the installation prefix (/usr) and, for
# the other two libraries, the module's name are put in. A warning fails the build, as it
# would fail a driver writer's.
set -euo pipefail
readme=$1
tree=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$out"
mkdir -p "$out/src" "$out/lib"
chmod 755 "$out" "$out/lib"
cmake --install "$tree" --prefix "$out/prefix" --component driver_header >"$out/install.log"
header="$out/prefix/include/kestrom/kestrom_driver.h"
[ -f "$header" ] || { echo "the install rule put no header at $header"; cat "$out/install.log"; exit 1; }

# The command lines of the README's code blocks.
commands=$(awk '/^```/ { inside = !inside; next } inside && /^cc / { print }' "$readme")
[ "$(printf '%s\n' "$commands" | grep -c '^cc ')" -eq 1 ] ||
  { echo "drivers/README.md must show one build command, it shows: $commands"; exit 1; }
case "$commands" in
  *" -I/usr/include/kestrom "*"-o libkapmod.so kapmod.c"*) ;;
  *) echo "the README's command does not build libkapmod.so from kapmod.c with -I/usr/include/kestrom: $commands"; exit 1 ;;
esac

cp "$here"/*.c "$here"/*.h "$out/src/"
cd "$out/src"
for module in kapmod voltan ticklib; do
  command=${commands//-I\/usr\/include\/kestrom /-I$out/prefix/include/kestrom }
  command=${command//libkapmod.so/lib$module.so}
  command=${command// kapmod.c/ $module.c}
  echo "$command"
  if ! output=$(eval "$command" 2>&1); then
    echo "$output"
    exit 1
  fi
  [ -z "$output" ] || { echo "warnings: $output"; exit 1; }
  install -m 755 "lib$module.so" "$out/lib/"
done
# The timer's source uses <math.h> (fmod): with -lm the library names its dependency.
readelf -d "$out/lib/libticklib.so" | grep -q 'NEEDED.*\[libm\.so' ||
  { echo "libticklib.so does not name libm: $(readelf -d "$out/lib/libticklib.so")"; exit 1; }
echo "built $(ls "$out/lib" | tr '\n' ' ')in $out/lib"
