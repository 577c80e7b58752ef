#pragma once
// The experiment a page is printed from, built in the test: the default method and options,
// the axes parsed from the method's texts as the window parses them, points and a file name.

#include <initializer_list>
#include <string>
#include <utility>

#include "printing/print_layout.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "units/axis_range.h"

struct PrintSetup {
  MethodRecord Method = DefaultMethodRecord();
  OptionsRecord Options = DefaultOptionsRecord();
  AxisRange Time;
  AxisRange Capacitance;
  DataCollection Data;
  std::string Title = "RUN1.FRM";
  bool Untitled = false;

  PrintSetup() { SetAxisTexts("0", "100 s", "0", "5 nF"); }

  // The four axis texts of the method, and the axes parsed from them (both must parse).
  bool SetAxisTexts(const char* timeMin, const char* timeMax, const char* capMin,
                    const char* capMax) {
    Method.TimeTexts = MakeAxisTexts(timeMin, timeMax);
    Method.CapTexts = MakeAxisTexts(capMin, capMax);
    return ParseTimeText(Time, Method.TimeTexts) &&
           ParseCapacitanceText(Capacitance, Method.CapTexts);
  }

  // Points as (seconds, picofarads).
  void SetPoints(std::initializer_list<std::pair<double, double>> points) {
    Data.Clear();
    for (const auto& [t, c] : points) Data.Add(TDataPoint(t, c));
  }

  PrintInputs Inputs() const { return {Method, Options, Time, Capacitance, Data, Title, Untitled}; }
};

// The default page setup at 300 x 300 dpi.
inline constexpr PrintFrameRect DefaultFrame300{236, 118, 2126, 2953};
