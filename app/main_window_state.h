#pragma once
// The state the main window holds for the whole program: the current records, the
// parsed axes, the recorded points and the graph's geometry. Commands of every subsystem
// read and change it through TMainWindow::State. The run state and its time base
// (RunState, ModulesClaimed, StartTime, HaltTime, Elapsed, AveragingTime, LastZeroTime,
// ZeroValue, CurrentCapacitance) belong to run control: Window.RunCommands().Control().

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/data_pen.h"
#include "experiment/experiment.h"
#include "graph/graph_view.h"
#include "records/config_record.h"

struct MainWindowState : Experiment {
  ConfigRecord Config;  // stored methods, names, MethodCount, MethodIndex, stored options
  TGraphView Graph;     // PlotRect, XScale, YScale, PenUp and the pointer crosses
  TDataPen DataPen;     // the pen of the data curve

  std::filesystem::path StartDirectory;
  // The directory of the latest file dialog, whole; Options.LastDirectory holds it only
  // when it fits.
  std::filesystem::path DialogDirectory;
  int ExperimentFilterIndex = 1;  // filter of the experiment-file dialog, 1-based
  int SaveAsFilterIndex = 1;      // filter of the Save as dialog, 1-based
};
