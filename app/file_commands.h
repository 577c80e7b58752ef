// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Experiment files, the text export, the settings file and the methods: New, Open, Save,
// Save as, Config write (101..104, 107), Insert and Delete method (501, 502), the method
// entries 510..519 and the Methods menu they build.
//
// Files are addressed by their full paths (Experiment::FilePath), never through the process's
// current directory. Every write goes through the safe writer of files/: a failure keeps
// the old file, is reported in a message box naming the file and the reason, and leaves
// the experiment marked as not saved. All of it runs on the UI thread and blocks while a
// dialog is open or a file is read or written.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/save_question.h"
#include "files/file_names.h"
#include "files/save_types.h"
#include "records/event_mark.h"

class TCorrectionUndo;
class TFreeSpace;
class TMainMenu;
class TMembraneCommands;
class TRunControl;
class TSaveQuestion;
class TWindowGraph;
class TWindowPrompts;
class TWindowTexts;
class DataCollection;
struct ConfigRecord;
struct Experiment;
struct MethodRecord;
struct FileResult;

// Status field 901 while an experiment file is read (the leading spaces are the text's).
inline constexpr const char* LoadingStateText = "  Loading";

// Where the file dialogs open and which file type they offer first; kept from one dialog
// to the next.
struct FileDialogState {
  // The directory of the latest file dialog, whole; Options.LastDirectory holds it only
  // when it fits.
  std::filesystem::path DialogDirectory;
  int ExperimentFilterIndex = 1;  // filter of the experiment-file dialog, 1-based
  int SaveAsFilterIndex = 1;      // filter of the Save as dialog, 1-based
};

class TFileCommands {
 public:
  // The experiment is read, written and replaced; `config` holds the stored methods; the
  // Methods menu shows them. `startDirectory` holds the settings file; the file dialogs
  // open in `workingDirectory` (empty: `startDirectory`) while no directory is remembered.
  // Replacing the data (New, Open) and saving it clear `corrections`. Everything given must
  // outlive this.
  TFileCommands(Experiment& experiment, ConfigRecord& config, TMainMenu& menu, TWindowGraph& graph,
                TWindowTexts& texts, TWindowPrompts& prompts, TSaveQuestion& saveQuestion,
                TCorrectionUndo& corrections, TRunControl& run, TMembraneCommands& membrane,
                TFreeSpace& freeSpace, std::filesystem::path startDirectory,
                std::filesystem::path workingDirectory = {});

  void New();   // 101: the save question, then the data cleared, Repaint
  void Open();  // 102, key F2, button "Open"
  // Open of a file chosen elsewhere than in the Open dialog (the command line, a drop on
  // the window): the save question, any run stopped, then `file` read as the dialog's
  // choice is, with the same messages; its directory is where the next dialog opens. A
  // relative name counts from the current directory. True when the file was loaded.
  bool OpenFile(const std::filesystem::path& file);
  void Save();    // 103, key F3, button "Save"
  void SaveAs();  // 104
  // The Yes of the save question: the experiment file, never the text export. A titled
  // experiment is written to its file; an untitled one gets the Save as dialog offering the
  // experiment type alone (the type chosen last in Save as stays for the next Save as).
  // A failed write is reported here.
  QuestionSave SaveForQuestion();
  void ConfigWrite();              // 107
  void InsertMethod();             // 501
  void DeleteMethod();             // 502
  void ChooseMethod(int command);  // 510..519: the method of slot 519 - command

  // Window setup: one entry of the Methods menu per stored method, then SelectMethod.
  void SetupMethodsMenu();
  // Labels of all method entries, the check mark of MethodIndex, the method copied from
  // its stored slot, both axes parsed again, Repaint.
  void SelectMethod();
  // Stops any run, sets the time-axis minimum to "0", clears the points, empties status
  // fields 902 and 904, marks the data saved and untitled and resets the caption. The data
  // is given up (Experiment::NoteDiscarded): call it only once the save question let it go.
  void ResetData();

  // The procedures behind the commands, each on a full path.
  // Reads `file` (OpenExperiment) and makes it the experiment in memory; a file that cannot
  // be read or is damaged is refused whole with a message, and everything in memory stays
  // as it was. The event marks come from the marks file beside it when there is one; marks
  // that cannot be read, and method values out of range that were replaced, are told in a
  // message once the experiment is shown. True when the file was loaded.
  bool LoadExperiment(const std::filesystem::path& file);
  // Makes the points `data` with their event marks `marks`, recorded with `method`, the
  // experiment in memory as a run leaves it after Stop: not saved, untitled, the caption
  // "Kestrom", status field 902 the time of the last point and 904 their number (until the
  // next repaint, as after a Stop). What was in memory goes as after Open.
  // For a recording recovered from its journal.
  // `method` is taken as it is: its values out of range are the caller's to replace first.
  void TakeUnsavedExperiment(const MethodRecord& method, const DataCollection& data,
                             std::vector<EventMark> marks = {});
  // Writes `file` of the save type `type` (its writer, under its status text), with the
  // event marks beside it in the same save; true when written. The experiment file
  // (IsExperiment) becomes the current file: saved, titled, the caption its name. Any other
  // type, such as the text export (the marks in NAME.marks.txt), changes neither the flags
  // nor the caption nor the current experiment file. On failure the message is shown, the
  // files are as they were, and the flags, the caption and the names stay.
  bool SaveAsType(const std::filesystem::path& file, const SaveType& type);
  // SaveAsType of the experiment file.
  bool SaveExperiment(const std::filesystem::path& file);

  // The directory the next file dialog opens in: the latest dialog's, else the stored
  // LastDirectory, else the working directory (a remembered one that no longer exists
  // is passed over).
  std::filesystem::path DialogDirectory() const;
  const FileDialogState& Dialogs() const { return DialogState; }

 private:
  // The file chosen in the Save as dialog offering the filters of `types` (rows of
  // SaveTypes()), `filterIndex` selected, and its type, with the name completed and a
  // completed name that exists asked about; nullopt when nothing is to be written. The
  // directory is remembered, and the type too when more than one is offered.
  struct SaveChoice {
    std::filesystem::path File;
    const SaveType* Type;  // a row of SaveTypes()
  };
  std::optional<SaveChoice> AskSaveFile(std::span<const SaveType> types, int filterIndex);
  // What Open and a recovered recording share: the previous experiment goes (ResetData
  // also stops a run), the method numbered 0 is chosen before `method` replaces the working
  // copy, the points and marks are replaced and both axes parsed again from `method`'s
  // texts (an axis whose texts do not parse keeps the range of method 0's). unsaved: the
  // points are no file's (a recovered recording), so the save question asks about them.
  void TakeExperiment(const MethodRecord& method, DataCollection data, std::vector<EventMark> marks,
                      bool unsaved);
  // Open's reading of the file chosen, `file` as given.
  bool OpenChosen(const std::filesystem::path& file);
  // Notes the directory of a file dialog, confirmed or cancelled, for the next one.
  void RememberDirectory(const std::filesystem::path& directory);
  // Asks whether to replace `file`, for a name the dialog did not ask about.
  bool MayReplace(const std::filesystem::path& file);
  void ReportFailure(const FileResult& result);
  // The name of a file as the caption and FileTitle show it (ANSI text).
  static std::string TitleOf(const std::filesystem::path& file);

  Experiment& Exp;
  ConfigRecord& Config;
  TMainMenu& Menu;
  TWindowGraph& Graph;
  TWindowTexts& Texts;
  TWindowPrompts& Prompts;
  TSaveQuestion& SaveQuestion;
  TCorrectionUndo& Corrections;
  TRunControl& Run;
  TMembraneCommands& Membrane;
  TFreeSpace& FreeSpace;
  const std::filesystem::path StartDirectory;
  const std::filesystem::path WorkingDirectory;
  FileDialogState DialogState;
};
