#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Installing Kestrom like any desktop program: cmake --install into a temporary prefix, the
# installed kestrom --version and kestrom-export on a sample experiment file (text and PDF)
# run from there, the desktop entry and the AppStream metainfo validated, both manual pages
# rendered; then the Debian packages built by CPack, kestrom and kestrom-dev (the driver
# header): their dependencies from dpkg-shlibdeps met on this machine (apt-get, simulated),
# no error and no warning from lintian -EI --pedantic, nor its notes on hardening and
# stripping; both installed by dpkg into a root of their own, with the expected files, the
# copyright and the changelog, and the programs run from there; then kestrom put on a
# desktop (desktop_test.sh): a .frm file's type and the program that opens it, and gio open
# starting it on the file.
# Usage: install_test.sh BUILD_DIR VERSION SAMPLE.frm [hardened|not-hardened]
#   not-hardened: the build has no hardening flags (a sanitizer build), so lintian's notes
#   on hardening are expected there.
set -euo pipefail
build=$(realpath "$1")
version=$2
sample=$(realpath "$3")
hardened=${4:-hardened}
for tool in desktop-file-validate appstreamcli man dpkg dpkg-deb dpkg-shlibdeps dpkg-parsechangelog \
  cpack lintian apt-get; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
id=org.kestrom.Kestrom

# ---- cmake --install into a temporary prefix
prefix=$work/prefix/usr
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
expected=(
  bin/kestrom bin/kestrom-export
  lib/kestrom/sim/libkapmod.so lib/kestrom/sim/libvoltan.so lib/kestrom/sim/libticklib.so
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/man/man1/kestrom.1.gz share/man/man1/kestrom-export.1.gz
  share/doc/kestrom/copyright share/doc/kestrom/changelog.gz
  share/lintian/overrides/kestrom
)
# The driver header's package has only the header and its own copyright and changelog.
dev_files=(include/kestrom/kestrom_driver.h share/doc/kestrom-dev/copyright
  share/doc/kestrom-dev/changelog.gz)
for f in "${expected[@]}" "${dev_files[@]}"; do [ -e "$prefix/$f" ] || fail "not installed: $f"; done
# The three names of the simulated driver are one library, and lie only in its own
# directory: none of them in a directory where the loader looks for the real drivers.
for name in libkapmod.so libvoltan.so libticklib.so; do
  [ "$(readlink -f "$prefix/lib/kestrom/sim/$name")" = "$(readlink -f "$prefix/lib/kestrom/sim/libkapmod.so")" ] ||
    fail "$name is not the simulated driver library"
  found=$(find "$prefix" -name "$name" -not -path "$prefix/lib/kestrom/sim/*")
  [ -z "$found" ] || fail "$name installed outside lib/kestrom/sim: $found"
done

# ---- the installed programs, run from there
for program in kestrom kestrom-export; do
  "$prefix/bin/$program" --version >"$work/version.txt" || fail "$program --version"
  first=$(head -1 "$work/version.txt")
  case $program in
    kestrom) [ "$first" = "Kestrom $version" ] || fail "kestrom --version: $first" ;;
    *) [ "$first" = "kestrom-export (Kestrom) $version" ] || fail "kestrom-export --version: $first" ;;
  esac
  grep -qx 'License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>' \
    "$work/version.txt" || fail "$program --version names no licence"
done
# The sample experiment of tests/fixtures (five points, axes 0 .. 30 s and 0 .. 2 nF).
cp "$sample" "$work/sample.frm"
(cd "$work" && "$prefix/bin/kestrom-export" sample.frm sample.txt) || fail "kestrom-export"
{
  printf 'Kestrom\r\nDate: 1996.05.07\r\nTime: 9:05:07\r\nName: Bilayer 7\r\n'
  printf 'Operator: R. Tavrine\r\nDPhPC in n-decane\r\n0.1 M KCl, 3 electrodes\r\n\r\n\r\n\r\n\r\n'
  printf 'Damping:  20\r\nPeriod:   0.3\r\n\r\nTime\tCapacitance\r\n[s]\t[nF]\r\n'
  printf '   5.00\t    0.900\r\n   5.25\t    0.912\r\n   5.50\t    0.925\r\n'
  printf '   5.75\t    0.938\r\n   6.00\t    0.950\r\n'
} >"$work/expected.txt"
cmp "$work/sample.txt" "$work/expected.txt" || fail "the text export differs"
# The printed page as PDF, without a display.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/kestrom-export" --pdf sample.pdf sample.frm) ||
  fail "kestrom-export --pdf"
[ "$(head -c 5 "$work/sample.pdf")" = "%PDF-" ] || fail "kestrom-export --pdf wrote no PDF"

# ---- desktop entry, metainfo, manual pages
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
for page in kestrom kestrom-export; do
  MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/$page.err" ||
    fail "man -l $page"
  [ ! -s "$work/$page.err" ] || { cat "$work/$page.err"; fail "man -l $page warns"; }
  grep -q "^NAME" "$work/$page.txt" || fail "man -l $page renders no NAME section"
  grep -q "$version" "$work/$page.txt" || fail "man -l $page names no version"
done

# ---- the Debian packages
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/package/kestrom_${version}_$(dpkg --print-architecture).deb
dev=$work/package/kestrom-dev_${version}_all.deb
[ -f "$deb" ] && [ -f "$dev" ] && [ "$(find "$work/package" -maxdepth 1 -name '*.deb' | wc -l)" -eq 2 ] ||
  fail "cpack made: $(cd "$work/package" && ls ./*.deb)"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libc6 libqt6widgets6 libqt6core6 libstdc++6 libxcb1 libwayland-client0; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-wayland" ] || fail "kestrom does not recommend qt6-wayland"
[ -z "$(dpkg-deb -f "$dev" Depends)" ] || fail "kestrom-dev depends on $(dpkg-deb -f "$dev" Depends)"
# The long description is a paragraph of its own, not the synopsis again.
for package in "$deb" "$dev"; do
  synopsis=$(dpkg-deb -f "$package" Description | head -1)
  [ "$(dpkg-deb -f "$package" Description | sed -n 2p)" != " $synopsis" ] ||
    fail "$(basename "$package"): the description repeats its synopsis"
  [ "$(dpkg-deb -f "$package" Description | wc -l)" -ge 4 ] ||
    fail "$(basename "$package"): no long description"
done

# Each package holds its own files and nothing else.
contents() { dpkg-deb --contents "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's#^\./usr/##' | sort; }
contents "$deb" >"$work/contents"
contents "$dev" >"$work/dev-contents"
for f in "${expected[@]}"; do grep -qx "$f" "$work/contents" || fail "kestrom lacks $f"; done
printf '%s\n' "${dev_files[@]}" | sort | cmp -s - "$work/dev-contents" ||
  fail "kestrom-dev holds: $(tr '\n' ' ' <"$work/dev-contents")"
grep -q '^include/' "$work/contents" && fail "kestrom holds the driver header"

# lintian as a packager runs it: no error and no warning; and what it reports about
# hardening flags and unstripped binaries, even as information, does not come back.
notes='hardening-|unstripped-|unneeded-section'
[ "$hardened" = hardened ] || notes='unstripped-|unneeded-section'
for package in "$deb" "$dev"; do
  status=0
  lintian --fail-on error,warning -EI --pedantic "$package" >"$work/lintian.txt" 2>"$work/lintian.err" ||
    status=$?
  if [ "$status" -ne 0 ] || grep -E "^(E|W): |$notes" "$work/lintian.txt"; then
    cat "$work/lintian.txt" "$work/lintian.err"
    fail "lintian on $(basename "$package") (status $status)"
  fi
done

# What apt needs to install them is there: the dependencies are met on this machine.
(cd "$work/package" && apt-get -s -q install "./$(basename "$deb")" "./$(basename "$dev")") \
  >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot install the packages"; }
grep -q "^Inst kestrom " "$work/apt.log" && grep -q "^Inst kestrom-dev " "$work/apt.log" ||
  { cat "$work/apt.log"; fail "apt-get would not install both packages"; }

# Installed by dpkg, both together, into a root of their own (its database is empty, so the
# dependencies, met above, are not looked for there).
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" "$dev" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg -i"; }
for package in kestrom kestrom-dev; do
  [ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${Status} ${Version}' "$package")" = \
    "install ok installed $version" ] || fail "dpkg did not install $package"
  doc=$root/usr/share/doc/$package
  head -1 "$doc/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$package: the copyright file is not in the machine-readable format"
  grep -qx 'License: GPL-3+' "$doc/copyright" && grep -q '/usr/share/common-licenses/GPL-3' "$doc/copyright" ||
    fail "$package: the copyright file names no GPL-3+ or not its text on the system"
  gzip -dc "$doc/changelog.gz" >"$work/changelog"
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "$package: the changelog's latest entry is not $version"
done
# The stripped programs of the package run.
"$root/usr/bin/kestrom" --version | grep -qx "Kestrom $version" || fail "the package's kestrom --version"
(cd "$work" && "$root/usr/bin/kestrom-export" sample.frm packaged.txt) || fail "the package's kestrom-export"
cmp "$work/packaged.txt" "$work/expected.txt" || fail "the package's kestrom-export writes another text"
[ "$(readlink "$root/usr/lib/kestrom/sim/libkapmod.so")" = libkestrom_sim_driver.so ] ||
  fail "the package's simulated driver library"
# On a desktop: the file type registered, the program the desktop opens a .frm with, gio open.
"$(dirname "$0")/desktop_test.sh" "$deb" "$sample" || fail "the package on a desktop"
echo "installed and packaged: $(basename "$deb") (Depends: $depends), $(basename "$dev")"
