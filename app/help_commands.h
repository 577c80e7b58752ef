#pragma once
// The Help menu: help index (701, key F1), module test (702) and About box (703).

class TMainWindow;

class THelpCommands {
 public:
  explicit THelpCommands(TMainWindow& window) : Window(window) {}

  void HelpIndex();   // 701
  void ModuleInfo();  // 702
  void About();       // 703

 private:
  [[maybe_unused]] TMainWindow& Window;
};
