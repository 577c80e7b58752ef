#pragma once
// Experiment files, the text export, the settings file and the methods: Open, Save,
// Save as, Config write (102..104, 107), Insert and Delete method (501, 502) and the
// method entries 510..519.
//
// Files are addressed by their full paths (State.FilePath), never through the process's
// current directory. Every write goes through the safe writer of files/: a failure keeps
// the old file, is reported in a message box naming the file and the reason, and leaves
// the experiment marked as not saved. All of it runs on the UI thread and blocks while a
// dialog is open or a file is read or written.

#include <filesystem>
#include <string>

class TMainWindow;
struct FileDialogRequest;
struct FileResult;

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

  // The procedures behind the commands, each on a full path.
  // Reads `file` and makes it the experiment in memory; a file that cannot be read or is
  // damaged is refused whole with a message, and everything in memory stays as it was.
  // True when the file was loaded.
  bool LoadExperiment(const std::filesystem::path& file);
  // Writes the experiment to `file` and makes it the current file; true when written.
  // On failure the message is shown and the flags, the caption and the names stay.
  bool SaveExperiment(const std::filesystem::path& file);
  // Writes the text export to `file`; true when written. Changes neither the flags nor
  // the caption nor the current experiment file.
  bool ExportText(const std::filesystem::path& file);

  // The directory the next file dialog opens in: the latest dialog's, else the stored
  // LastDirectory, else the start-up directory (a remembered one that no longer exists
  // is passed over).
  std::filesystem::path DialogDirectory() const;

 private:
  // Notes the directory of a file dialog, confirmed or cancelled, for the next one.
  void RememberDirectory(const std::filesystem::path& directory);
  // Asks whether to replace `file`, for a name the dialog did not ask about.
  bool MayReplace(const std::filesystem::path& file);
  void ReportFailure(const FileResult& result);
  void ShowText(const std::string& text);
  // The name of a file as the caption and FileTitle show it (ANSI text).
  static std::string TitleOf(const std::filesystem::path& file);

  TMainWindow& Window;
};
