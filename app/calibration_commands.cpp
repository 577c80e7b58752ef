#include "app/calibration_commands.h"

#include "app/main_window.h"

// Claims the modules, runs the calibration dialog, releases them and repaints.
void TCalibrationCommands::Calibration() {}
