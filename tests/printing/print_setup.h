// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The experiment a page is printed from, built in the test: the default method and options,
// the axes parsed from the method's texts as the window parses them, points and a file name.

#include <initializer_list>
#include <utility>

#include "experiment/experiment.h"
#include "printing/print_layout.h"
#include "tests/support/test_experiment.h"

struct PrintSetup {
  Experiment Exp = DefaultExperiment();

  PrintSetup() {
    SetAxisTexts("0", "100 s", "0", "5 nF");
    Exp.FileTitle = "RUN1.FRM";
    Exp.Untitled = false;
  }

  // The four axis texts of the method, and the axes parsed from them (both must parse).
  bool SetAxisTexts(const char* timeMin, const char* timeMax, const char* capMin,
                    const char* capMax) {
    return SetAxesFromTexts(Exp, timeMin, timeMax, capMin, capMax);
  }

  // Points as (seconds, picofarads).
  void SetPoints(std::initializer_list<std::pair<double, double>> points) {
    ::SetPoints(Exp, points);
  }

  // Event marks as (seconds, text), on the first point.
  void SetMarks(std::initializer_list<std::pair<double, const char*>> marks) {
    ::SetMarks(Exp, marks);
  }
};

// The default page setup at 300 x 300 dpi.
inline constexpr PrintFrameRect DefaultFrame300{236, 118, 2126, 2953};
