#!/usr/bin/env bash
# Installing Kestrom like any desktop program: cmake --install into a temporary prefix, the
# installed kestrom --version and kestrom-export on a sample experiment file (text and PDF)
# run from there, the desktop entry and the AppStream metainfo validated, both manual pages
# rendered, and the Debian package built by CPack with its dependencies from
# dpkg-shlibdeps and the expected files, then put on a desktop (desktop_test.sh): a .frm
# file's type and the program that opens it, and gio open starting it on the file.
# Usage: install_test.sh BUILD_DIR VERSION SAMPLE.frm
set -euo pipefail
build=$(realpath "$1")
version=$2
sample=$(realpath "$3")
for tool in desktop-file-validate appstreamcli man dpkg-deb dpkg-shlibdeps cpack; do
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
  include/kestrom/kestrom_driver.h
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/man/man1/kestrom.1.gz share/man/man1/kestrom-export.1.gz
)
for f in "${expected[@]}"; do [ -e "$prefix/$f" ] || fail "not installed: $f"; done
# The three names of the simulated driver are one library, and lie only in its own
# directory: none of them in a directory where the loader looks for the real drivers.
for name in libkapmod.so libvoltan.so libticklib.so; do
  [ "$(readlink -f "$prefix/lib/kestrom/sim/$name")" = "$(readlink -f "$prefix/lib/kestrom/sim/libkapmod.so")" ] ||
    fail "$name is not the simulated driver library"
  found=$(find "$prefix" -name "$name" -not -path "$prefix/lib/kestrom/sim/*")
  [ -z "$found" ] || fail "$name installed outside lib/kestrom/sim: $found"
done

# ---- the installed programs, run from there
[ "$("$prefix/bin/kestrom" --version)" = "Kestrom $version" ] || fail "kestrom --version"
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

# ---- the Debian package
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libc6 libqt6widgets6 libqt6core6 libstdc++6; do
  [[ "$depends" == *"$dependency"* ]] || fail "Depends lacks $dependency: $depends"
done
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's#^\./usr/##' >"$work/contents"
for f in "${expected[@]}"; do grep -qx "$f" "$work/contents" || fail "the package lacks $f"; done
# On a desktop: the file type registered, the program the desktop opens a .frm with, gio open.
"$(dirname "$0")/desktop_test.sh" "$deb" "$sample" || fail "the package on a desktop"
echo "installed and packaged: $(basename "$deb"), Depends: $depends"
