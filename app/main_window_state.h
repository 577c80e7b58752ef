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
#include "calibration/calibration_table.h"
#include "graph/graph_view.h"
#include "records/config_record.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "units/axis_range.h"

struct MainWindowState {
  MethodRecord Method;  // the current method (working copy of a stored one)
  OptionsRecord Options;
  ConfigRecord Config;  // stored methods, names, MethodCount, MethodIndex, stored options
  CalibrationTable Calibration;
  AxisRange TimeAxis;         // seconds, parsed from the method's time texts
  AxisRange CapacitanceAxis;  // picofarads, parsed from the capacitance texts

  bool DataModified = false;  // a run was recorded since the data was cleared, loaded or saved
  bool Untitled = true;       // the data has no file

  DataCollection Data{DataCollection::ProgramLimit, 0};  // the recorded points
  TGraphView Graph;  // PlotRect, XScale, YScale, PenUp and the pointer crosses
  TDataPen DataPen;  // the pen of the data curve

  std::filesystem::path StartDirectory;
  std::string FileTitle;  // file name of the experiment as the caption shows it; "" untitled
  // The experiment file with its directory: where Save writes, whatever directory a later
  // dialog used. Meaningful only while Untitled is false.
  std::filesystem::path FilePath;
  // The directory of the latest file dialog, whole; Options.LastDirectory holds it only
  // when it fits.
  std::filesystem::path DialogDirectory;
  int ExperimentFilterIndex = 1;  // filter of the experiment-file dialog, 1-based
  int SaveAsFilterIndex = 1;      // filter of the Save as dialog, 1-based
};
