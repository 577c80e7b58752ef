#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Installs the Debian packages that building, running and testing Kestrom need
# (./test.sh); with --run-only those that building and running the program need (./run.sh),
# with --package those and what building its Debian packages needs.
# Only packages that are missing are installed; apt-get update runs once, when needed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # The display check before Qt starts asks the X server and the Wayland compositor
  # themselves; qt6-wayland runs the window natively on a Wayland session.
  libxcb1-dev libwayland-dev qt6-wayland
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  xvfb xauth xdotool x11-utils openbox fonts-dejavu-core locales poppler-utils imagemagick
  librsvg2-bin dpkg-dev desktop-file-utils appstream man-db
  # The packaging test runs lintian on the Debian packages.
  lintian
  # The Wayland smoke test: a headless weston, and the program driven through its
  # accessibility tree (AT-SPI on a D-Bus session of the test's own, from Python).
  weston dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
  # The package on a desktop: the file type of .frm files, the program that opens them and
  # gio open (shared-mime-info, xdg-utils, libglib2.0-bin).
  shared-mime-info xdg-utils libglib2.0-bin
  # kestrom-export --svg draws the printed page with Qt SVG's generator.
  qt6-svg-dev
  # The exporter's tests hand its outputs to python3's csv and json modules and to file.
  python3 file
  # Printing: Qt's CUPS print support plugin (libcupsprintersupport.so) is in
  # libqt6printsupport6; the tests print through a cupsd of their own onto cups-pdf.
  libqt6printsupport6 cups printer-driver-cups-pdf
  # The remote view: Qt's network and WebSocket modules, the QR code of its address, and
  # the browser its tests open the page in (headless Chromium through chromedriver).
  qt6-websockets-dev libqrencode-dev chromium chromium-driver
)
# What building and running the program alone needs (./run.sh).
run_packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev
  fonts-dejavu-core libqt6printsupport6 libxcb1-dev libwayland-dev qt6-wayland qt6-svg-dev
  qt6-websockets-dev libqrencode-dev)
case "${1:-}" in
  --run-only) packages=("${run_packages[@]}") ;;
  # Building the Debian packages besides: dpkg-shlibdeps and dpkg-buildflags (dpkg-dev),
  # file (CPack looks for the binaries with it) and rsvg-convert for the icon's PNG sizes.
  --package) packages=("${run_packages[@]}" dpkg-dev file librsvg2-bin) ;;
  "") ;;
  *) echo "usage: scripts/setup.sh [--run-only | --package]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
