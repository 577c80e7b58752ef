// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "records/config_record.h"
#include "records/method_record.h"
#include "records/options_record.h"

// Builds the default method, options and settings records. Each starts zeroed, so a field not set
// here stays zero. The settings record takes copies of the other two, so a default changed there
// reaches it as well.
MethodRecord DefaultMethodRecord() {
  MethodRecord m;  // every byte zero
  m.TimeMinText().Set("0");
  m.TimeMaxText().Set("100 s");
  m.CapMinText().Set("0");
  m.CapMaxText().Set("5 nF");
  m.Damping.Set(20);
  m.Period.Set(0.1);
  return m;
}

OptionsRecord DefaultOptionsRecord() {
  OptionsRecord o;  // every byte zero
  o.Electrodes = 2;
  o.WaitForMembrane = 1;
  o.StopOnBreak = 1;
  o.BeginBeep = 1;
  o.EndBeep = 1;
  o.StopAtMaxTime = 0;
  o.SlopeAnalysis.Set(0);
  o.AutoZero = 0;
  o.AutoZeroPeriod.Set(120000);
  o.VesselCapacitance.Set(0.0);
  o.MarkType.Set(MarkDot);
  o.AxisPartition.Set(10);
  o.LineColor.Set(Rgb(255, 0, 0));
  o.MarkColor.Set(Rgb(128, 128, 128));
  o.BackgroundColor.Set(Rgb(255, 255, 255));
  for (auto& c : o.CustomColors) c.Set(Rgb(255, 255, 255));
  // Centimetres: at 300 dpi the width becomes 1890 pixels and the left margin 236, giving a right
  // edge of 2126.
  o.FrameWidth.Set(16.0);
  o.FrameHeight.Set(24.0);
  o.LeftMargin.Set(2.0);
  o.TopMargin.Set(1.0);
  // Hundredths of an inch, thus 36 pixels at 300 dpi.
  o.PrintFont.Height.Set(12);
  o.PrintFont.OutPrecision = 3;   // stroke precision
  o.PrintFont.ClipPrecision = 2;  // stroke clipping
  o.PrintFont.Quality = 2;        // proof quality
  o.PrintFont.FaceName.Set("Times New Roman");
  o.FontColor.Set(Rgb(0, 0, 0));
  o.PrintLineColor.Set(Rgb(0, 0, 0));
  return o;
}

ConfigRecord DefaultConfigRecord() {
  ConfigRecord c;  // every byte zero
  const MethodRecord method = DefaultMethodRecord();
  for (auto& slot : c.StoredMethods) slot = method;
  c.MethodNames[0].Set("Standard");
  // This is the highest slot in use, not a number of methods: 0 means slot 0 alone.
  c.MethodCount = 0;
  c.MethodIndex = 0;
  c.StoredOptions = DefaultOptionsRecord();
  return c;
}
