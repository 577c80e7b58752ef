#pragma once
// The experiment in memory: the current method and options, the calibration in use, the
// two axis ranges parsed from the method's texts, the recorded points, whether they are
// saved, and the file they belong to. The main window owns the one Experiment of the
// program and hands it whole to run control and to the command handlers; a change of the
// axis texts (a method chosen, a file loaded, a new run) ends with ParseAxes. Plain data,
// used on the window's one thread.

#include <filesystem>
#include <string>

#include "calibration/calibration_table.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/options_record.h"
#include "units/axis_range.h"

struct Experiment {
  MethodRecord Method;  // the current method (working copy of a stored one)
  OptionsRecord Options;
  CalibrationTable Calibration;
  AxisRange TimeAxis;         // seconds, parsed from Method.TimeTexts
  AxisRange CapacitanceAxis;  // picofarads, parsed from Method.CapTexts

  // The recorded points. A new collection (a file loaded) is assigned into this object:
  // whoever holds the Experiment sees it.
  DataCollection Data{DataCollection::ProgramLimit, 0};
  bool DataModified = false;  // a run was recorded since the data was cleared, loaded or saved
  bool Untitled = true;       // the data has no file

  // The experiment file with its directory: where Save writes, whatever directory a later
  // dialog used. Meaningful only while Untitled is false.
  std::filesystem::path FilePath;
  std::string FileTitle;  // file name of the experiment as the caption shows it; "" untitled

  // Parses TimeAxis and CapacitanceAxis again from the method's two pairs of texts. An
  // axis whose texts do not parse keeps its range, so the graph always has a width to
  // divide by. True when both parsed.
  bool ParseAxes();
};
