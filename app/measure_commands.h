#pragma once
// The measuring parameters and description dialogs (205, 206; buttons "&Meas" and
// "&Descr", keys M and D).

class TMainWindow;

class TMeasureCommands {
 public:
  explicit TMeasureCommands(TMainWindow& window) : Window(window) {}

  void Measurement();  // 205
  void Description();  // 206

 private:
  [[maybe_unused]] TMainWindow& Window;
};
