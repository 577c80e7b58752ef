#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Kestrom need.
# Only packages that are missing are installed; apt-get update runs once, when needed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # kestrom-export --svg draws the printed page with Qt SVG's generator.
  qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  xvfb xauth xdotool x11-utils openbox fonts-dejavu-core locales poppler-utils imagemagick
  librsvg2-bin dpkg-dev desktop-file-utils appstream man-db
  # The exporter's tests hand its outputs to python3's csv and json modules and to file.
  python3 file
  # Printing: Qt's CUPS print support plugin (libcupsprintersupport.so) is in
  # libqt6printsupport6; the tests print through a cupsd of their own onto cups-pdf.
  libqt6printsupport6 cups printer-driver-cups-pdf
)
if [ "${1:-}" = "--run-only" ]; then
  packages=(build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev fonts-dejavu-core
    libqt6printsupport6 qt6-svg-dev)
fi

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
