// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The window's side of run control in a benchmark, doing nothing but keep the texts from
// being optimised away: the figures are run control's own.

#include <benchmark/benchmark.h>

#include <string_view>

#include "acquisition/run_host.h"

class TQuietRunHost final : public TRunHost {
 public:
  void SetStatusText(int, std::string_view text) override { benchmark::DoNotOptimize(text); }
  void SetCaption(std::string_view) override {}
  void DrawGraphFrame() override {}
  void TakeRunDC() override {}
  void ReleaseRunDC() override {}
  void LiftPen() override {}
  void PointsReplaced() override {}
  void StartTimer(int) override {}
  void StopTimer() override {}
  void Beep() override {}
  int ShowMessage(int) override { return 1; }
  bool QuerySave() override { return true; }
  void ShowModuleFault(std::string_view) override {}
  bool PumpWaitEvents() override { return false; }
};
