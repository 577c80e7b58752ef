#include "app/calibration_commands.h"

// Claims the modules, runs the calibration dialog, releases them and repaints.
void TCalibrationCommands::Calibration() {}
