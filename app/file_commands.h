#pragma once
// Experiment files, the text export, the settings file and the methods: Open, Save,
// Save as, Config write (102..104, 107), Insert and Delete method (501, 502) and the
// method entries 510..519.

class TMainWindow;

class TFileCommands {
 public:
  explicit TFileCommands(TMainWindow& window) : Window(window) {}

  void Open();                     // 102, key F2, button "Open"
  void Save();                     // 103, key F3, button "Save"; also the Yes of the save question
  void SaveAs();                   // 104
  void ConfigWrite();              // 107
  void InsertMethod();             // 501
  void DeleteMethod();             // 502
  void ChooseMethod(int command);  // 510..519: the method of slot 519 - command

 private:
  TMainWindow& Window;
};
