#pragma once
// Option and range commands: damping, period and vessel capacitance (303..305), the
// electrode configuration (401..403), the switches of the measuring sequence (404..408),
// the slope analysis switch (409) and the automatic zero correction dialog (602).

class TMainWindow;

class TOptionCommands {
 public:
  explicit TOptionCommands(TMainWindow& window) : Window(window) {}

  void Damping();                  // 303
  void Period();                   // 304
  void Vessel();                   // 305
  void Electrodes(int command);    // 401..403: configuration command - 399
  void ToggleSwitch(int command);  // 404..408: the switch of that command
  void SlopeAnalysis();            // 409
  void AutoZero();                 // 602

 private:
  [[maybe_unused]] TMainWindow& Window;
};
