#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
# Sets up, builds and starts Kestrom. Arguments are passed to the program
# (for example ./run.sh --simulate=break, or ./run.sh ~/data/run1.frm).
# Besides the program it builds the exporter (build/release/bin/kestrom-export) and the
# simulated modules as a driver library (build/release/drivers/sim-libs), which scripts and
# --drivers use from the same build.
# The build stays in the checkout; the program starts in the folder run.sh was called
# from, which is where it keeps its settings and calibration (in the home folder:
# ~/.config/Kestrom), and from which relative file names count.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
checkout=$PWD
scripts/setup.sh --run-only
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROM_TESTS=OFF >/dev/null
cmake --build build/release --target kestrom kestrom-export kestrom_sim_driver
cd "$caller"
exec "$checkout/build/release/bin/kestrom" "$@"
