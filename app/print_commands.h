#pragma once
// Printing: the page setup dialog (105) and printing the experiment (106, key F5,
// button "Print").

class TMainWindow;

class TPrintCommands {
 public:
  explicit TPrintCommands(TMainWindow& window) : Window(window) {}

  void PageSetup();  // 105
  void Print();      // 106

 private:
  [[maybe_unused]] TMainWindow& Window;
};
