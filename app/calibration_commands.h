#pragma once
// The capacitance calibration (601): claims the modules, runs the calibration dialog,
// releases them.

class TMainWindow;

class TCalibrationCommands {
 public:
  explicit TCalibrationCommands(TMainWindow& window) : Window(window) {}

  void Calibration();  // 601

 private:
  [[maybe_unused]] TMainWindow& Window;
};
