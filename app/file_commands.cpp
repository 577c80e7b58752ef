// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/file_commands.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <iterator>
#include <system_error>
#include <utility>

#include "acquisition/run_control.h"
#include "app/busy_state.h"
#include "app/correction_undo.h"
#include "app/main_menu.h"
#include "app/membrane_commands.h"
#include "app/save_question.h"
#include "app/window_graph.h"
#include "app/window_prompts.h"
#include "app/window_texts.h"
#include "experiment/experiment.h"
#include "experiment/opened_experiment.h"
#include "files/file_names.h"
#include "files/method_slots.h"
#include "files/settings_file.h"
#include "files/ui/method_delete_dialog.h"
#include "files/ui/method_insert_dialog.h"
#include "membrane/membrane_file.h"
#include "resources/command_ids.h"
#include "resources/message_table.h"
#include "ui/ansi_text.h"
#include "units/axis_range.h"
#include "units/number_text.h"

namespace {

// The filter of a save type in the file dialogs, which show Name + " (" + Patterns + ")".
FileFilter FilterOf(const SaveType& type) {
  return {type.FilterName, type.Pattern, type.Extension};
}

const SaveType& ExperimentType() { return SaveTypeOf(SaveFileType::Experiment); }

std::filesystem::path Absolute(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  return ec ? file : full;
}

bool IsDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

}  // namespace

TFileCommands::TFileCommands(Experiment& experiment, ConfigRecord& config, TMainMenu& menu,
                             TWindowGraph& graph, TWindowTexts& texts, TWindowPrompts& prompts,
                             TSaveQuestion& saveQuestion, TCorrectionUndo& corrections,
                             TRunControl& run, TMembraneCommands& membrane, TFreeSpace& freeSpace,
                             std::filesystem::path startDirectory,
                             std::filesystem::path workingDirectory)
    : Exp(experiment),
      Config(config),
      Menu(menu),
      Graph(graph),
      Texts(texts),
      Prompts(prompts),
      SaveQuestion(saveQuestion),
      Corrections(corrections),
      Run(run),
      Membrane(membrane),
      FreeSpace(freeSpace),
      StartDirectory(std::move(startDirectory)),
      WorkingDirectory(workingDirectory.empty() ? StartDirectory : std::move(workingDirectory)) {}

// ---- New, Open, Save, Save as

void TFileCommands::New() {
  if (!SaveQuestion.QuerySave()) return;
  ResetData();
  Graph.Repaint();
}

void TFileCommands::ResetData() {
  Run.Stop();
  Exp.NoteDiscarded();
  Exp.Method.TimeMinText().Set("0");
  Exp.ParseAxes();
  Exp.ReplaceData(DataCollection());  // the program's own capacity again, whatever a file had
  Corrections.Clear();
  Texts.SetStatusText(StatusTime, "");
  Texts.SetStatusText(StatusCount, "");
  Exp.Untitled = true;
  Exp.FileTitle.clear();
  Texts.SetCaption(CaptionFor(""));
}

void TFileCommands::Open() {
  if (!SaveQuestion.QuerySave()) return;
  // No run goes on behind the dialog. The data itself is cleared only once the dialog is
  // cancelled or a file has been read: a damaged file leaves the experiment on screen.
  Run.Stop();

  FileDialogRequest request;
  request.Title = "Open";
  request.Filters = {FilterOf(ExperimentType())};
  request.FilterIndex = DialogState.ExperimentFilterIndex;
  request.DefaultExtension = ExperimentType().Extension;
  request.InitialDirectory = DialogDirectory();
  const std::optional<FileDialogAnswer> answer = Prompts.AskOpenFileName(request);
  if (!answer || answer->Path.empty()) {
    RememberDirectory(request.InitialDirectory);
    ResetData();
    Graph.Repaint();
    return;
  }
  OpenChosen(answer->Path);
}

bool TFileCommands::OpenFile(const std::filesystem::path& file) {
  if (!SaveQuestion.QuerySave()) return false;
  Run.Stop();
  return OpenChosen(file);
}

bool TFileCommands::OpenChosen(const std::filesystem::path& chosen) {
  const std::filesystem::path file = Absolute(chosen);
  RememberDirectory(file.parent_path());
  return LoadExperiment(file);
}

void TFileCommands::Save() {
  if (Exp.Untitled || Exp.FilePath.empty()) {
    SaveAs();
    return;
  }
  SaveExperiment(Exp.FilePath);
}

void TFileCommands::SaveAs() {
  const std::optional<SaveChoice> choice = AskSaveFile(SaveTypes(), DialogState.SaveAsFilterIndex);
  if (choice) SaveAsType(choice->File, *choice->Type);
}

QuestionSave TFileCommands::SaveForQuestion() {
  if (Exp.Untitled || Exp.FilePath.empty()) {
    // A text export keeps nothing that could be opened again: the question offers the
    // experiment file alone, whatever type Save as chose last.
    const std::optional<SaveChoice> choice = AskSaveFile({&ExperimentType(), 1}, 1);
    if (!choice) return QuestionSave::NotSaved;
    return SaveExperiment(choice->File) ? QuestionSave::Saved : QuestionSave::Failed;
  }
  return SaveExperiment(Exp.FilePath) ? QuestionSave::Saved : QuestionSave::Failed;
}

std::optional<TFileCommands::SaveChoice> TFileCommands::AskSaveFile(std::span<const SaveType> types,
                                                                    int filterIndex) {
  FileDialogRequest request;
  request.Title = "Save as";
  for (const SaveType& type : types) request.Filters.push_back(FilterOf(type));
  request.FilterIndex = filterIndex;
  request.DefaultExtension = ExperimentType().Extension;
  request.InitialDirectory = DialogDirectory();
  if (!Exp.Untitled) request.InitialName = Exp.FileTitle;
  const std::optional<FileDialogAnswer> answer = Prompts.AskSaveFileName(request);
  if (!answer || answer->Path.empty()) {
    RememberDirectory(request.InitialDirectory);
    return std::nullopt;
  }
  // The type of the filter chosen; the first one offered when the dialog cannot tell.
  const SaveType* told = SaveTypeAtFilter(answer->FilterIndex, types);
  const SaveType& type = told ? *told : types.front();
  if (types.size() > 1) DialogState.SaveAsFilterIndex = FilterIndexOf(type.Type);
  const std::filesystem::path chosen = Absolute(answer->Path);
  RememberDirectory(chosen.parent_path());
  // The dialog asked about the name it returned; a name completed here is asked about
  // here.
  const std::filesystem::path file = CompleteSaveName(chosen, type.Type);
  if (file != chosen && !MayReplace(file)) return std::nullopt;
  return SaveChoice{file, &type};
}

bool TFileCommands::LoadExperiment(const std::filesystem::path& file) {
  OpenedExperiment opened;
  {
    TStateText state(Texts, LoadingStateText);
    TWaitCursor wait;
    opened = OpenExperiment(file);
    if (opened.Result) state.Keep();
  }
  if (!opened.Result) {
    ReportFailure(opened.Result);
    return false;
  }

  // The membrane parameters it was recorded with, bound to the bytes just read.
  const MembraneFileReadResult membrane =
      ReadMembraneFile(MembraneFileFor(file), opened.Exp.Data, opened.Identity);

  // Its automatic marks join the user's in time order (the user's first at one time).
  if (membrane.Present && membrane.Result) {
    std::vector<EventMark>& marks = opened.Exp.Marks;
    marks.insert(marks.end(), membrane.Contents.Marks.begin(), membrane.Contents.Marks.end());
    std::stable_sort(marks.begin(), marks.end(), [](const EventMark& a, const EventMark& b) {
      return a.Time.Get() < b.Time.Get();
    });
  }
  DialogState.ExperimentFilterIndex = 1;
  // Run control holds the experiment: the collection object stays, its contents go.
  TakeExperiment(opened.Exp.Method, std::move(opened.Exp.Data), std::move(opened.Exp.Marks),
                 /*unsaved=*/false);
  if (membrane.Present && membrane.Result) Membrane.Adopt(membrane.Contents);
  Exp.FilePath = file;
  Exp.FileTitle = TitleOf(file);
  Texts.SetCaption(CaptionFor(Exp.FileTitle));
  Texts.SetStatusText(StatusState, "");
  Exp.Untitled = false;
  Graph.Repaint();
  if (!opened.Replaced.empty()) Prompts.ShowText(opened.ReplacedText());
  // The marks never stop the experiment from loading: what is wrong with them is told.
  if (opened.MarksRead.NeedsReport()) Prompts.ShowText(AnsiOf(opened.MarksRead.Report()));
  if (membrane.NeedsReport()) Prompts.ShowText(AnsiOf(membrane.Report()));
  return true;
}

void TFileCommands::TakeUnsavedExperiment(const MethodRecord& method, const DataCollection& data,
                                          std::vector<EventMark> marks) {
  TakeExperiment(method, data, std::move(marks), /*unsaved=*/true);
  Exp.Untitled = true;
  Texts.SetCaption(CaptionFor(""));
  Graph.Repaint();
  // The repaint empties the readout; a Stop leaves the last time and the count, until the
  // next repaint.
  Texts.SetStatusText(StatusState, "");
  if (!Exp.Data.Empty()) {
    const TDataPoint& last = Exp.Data.At(Exp.Data.Count() - 1);
    Texts.SetStatusText(StatusTime, FormatWithUnit(last.Time.Get(), Exp.TimeAxis));
  }
  Texts.SetStatusText(StatusCount, FormatWhole(Exp.Data.Count()));
}

void TFileCommands::TakeExperiment(const MethodRecord& method, DataCollection data,
                                   std::vector<EventMark> marks, bool unsaved) {
  ResetData();
  Config.MethodIndex = Config.MethodCount;
  SelectMethod();
  if (unsaved) {
    Exp.TakeUnsavedData(std::move(data), std::move(marks));
  } else {
    Exp.ReplaceData(std::move(data), std::move(marks));
  }
  Exp.Method = method;
  Exp.ParseAxes();
}

bool TFileCommands::SaveExperiment(const std::filesystem::path& file) {
  return SaveAsType(file, ExperimentType());
}

bool TFileCommands::SaveAsType(const std::filesystem::path& file, const SaveType& type) {
  FileResult written;
  {
    TStateText state(Texts, type.StateText);
    TWaitCursor wait;
    // The experiment file goes with its marks and its membrane file, in one save.
    // The marks files and the text export carry the user's marks; the analysis' marks go
    // into the membrane file with their kind.
    std::vector<EventMark> userMarks;
    std::copy_if(Exp.Marks.begin(), Exp.Marks.end(), std::back_inserter(userMarks),
                 [](const EventMark& m) { return !IsAutomaticMark(m.Kind); });
    written =
        type.IsExperiment && Membrane.HasSomethingToKeep(Exp.Marks)
            ? SaveExperimentWithMembrane(file, Exp.Data, Exp.Method, Exp.Marks,
                                         Membrane.Parameters(), Membrane.Dismissed(), FreeSpace)
            : type.Write(file, {Exp.Data, Exp.Method, Exp.TimeAxis, Exp.CapacitanceAxis, userMarks},
                         FreeSpace);
  }
  if (!written) {
    ReportFailure(written);
    return false;
  }
  if (!type.IsExperiment) {
    // An export: the experiment's file, flags and caption stay as they were.
    Graph.Repaint();
    return true;
  }
  // A former membrane file would name the former bytes of the experiment file.
  if (!Membrane.HasSomethingToKeep(Exp.Marks) && IsMembraneFile(MembraneFileFor(file))) {
    std::error_code ec;
    std::filesystem::remove(MembraneFileFor(file), ec);
  }
  Exp.FilePath = file;
  Exp.FileTitle = TitleOf(file);
  Texts.SetCaption(CaptionFor(Exp.FileTitle));
  Exp.Untitled = false;
  // What is saved is what a later undo would have to go back from.
  Corrections.Clear();
  const RunStateCode state = Run.RunState();
  Exp.NoteSaved(file, state == RunStateCode::Recording || state == RunStateCode::Paused);
  Graph.Repaint();
  return true;
}

// ---- Settings and methods

void TFileCommands::ConfigWrite() {
  StoreCurrentSettings(Config, Exp.Method, Exp.Options);
  FileResult written;
  {
    TWaitCursor wait;
    written = WriteSettings(StartDirectory, Config);
  }
  if (!written) ReportFailure(written);
  Graph.Repaint();
}

void TFileCommands::InsertMethod() {
  if (Config.MethodCount >= MaxMethods - 1) return;
  TMethodInsertDialog dialog(Prompts.Owner());
  if (Prompts.RunDialog(dialog) != QDialog::Accepted) return;
  if (!InsertMethodSlot(Config, Exp.Method, dialog.Name())) return;
  // The new top entry, for the slot that now holds the oldest method.
  const int count = Config.MethodCount;
  Menu.InsertBefore(CmMethodLast - count + 1, CmMethodLast - count, " ");
  SelectMethod();
}

void TFileCommands::DeleteMethod() {
  if (Config.MethodCount == 0) return;
  TMethodDeleteDialog dialog(Prompts.Owner());
  if (Prompts.RunDialog(dialog) != QDialog::Accepted) return;
  const int count = Config.MethodCount;
  if (!DeleteTypedMethod(Config, dialog.Typed())) return;
  // One method fewer: the top entry goes, the labels move down.
  Menu.Delete(CmMethodLast - count);
  SelectMethod();
}

void TFileCommands::ChooseMethod(int command) {
  const int slot = CmMethodLast - command;
  // Only entries of methods in use exist in the menu; any other number is ignored.
  if (slot < 0 || slot > Config.MethodCount) return;
  Config.MethodIndex = static_cast<std::uint8_t>(slot);
  SelectMethod();
}

void TFileCommands::SetupMethodsMenu() {
  // One entry per further method, each above the one of the next newer slot.
  for (int i = 1; i <= Config.MethodCount && i < MaxMethods; ++i) {
    Menu.InsertBefore(CmMethodLast - i + 1, CmMethodLast - i, " ");
  }
  SelectMethod();
}

void TFileCommands::SelectMethod() {
  // The reader refuses such records; the bounds are kept here too because every slot
  // index below addresses the record's arrays.
  if (Config.MethodCount > MaxMethods - 1) Config.MethodCount = MaxMethods - 1;
  if (Config.MethodIndex > Config.MethodCount) Config.MethodIndex = Config.MethodCount;

  for (int k = 0; k <= Config.MethodCount; ++k) {
    Menu.SetText(CmMethodLast - k, MethodMenuLabel(Config, k));
    Menu.SetChecked(CmMethodLast - k, false);
  }
  Menu.SetChecked(CmMethodLast - Config.MethodIndex, true);
  Exp.Method = Config.StoredMethods[Config.MethodIndex];
  Exp.ParseAxes();
  Graph.Repaint();
}

// ---- Helpers

std::filesystem::path TFileCommands::DialogDirectory() const {
  if (IsDirectory(DialogState.DialogDirectory)) return DialogState.DialogDirectory;
  const std::filesystem::path stored = Exp.Options.LastDirectory.Get();
  if (IsDirectory(stored)) return stored;
  return WorkingDirectory;
}

void TFileCommands::RememberDirectory(const std::filesystem::path& directory) {
  DialogState.DialogDirectory = directory;
  Exp.Options.LastDirectory.Set(LastDirectoryText(directory));
}

bool TFileCommands::MayReplace(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  const std::string text =
      AnsiOf(file.filename().string()) + " already exists.\nDo you want to replace it?";
  return Prompts.AskMessage(MessageBoxRequest{MessageCaption, text, MessageIcon::Exclamation,
                                              MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void TFileCommands::ReportFailure(const FileResult& result) {
  if (result.Status == FileResult::Code::FullDisk) {
    Prompts.ShowMessage(MsgFullDisk);
    return;
  }
  Prompts.ShowText(AnsiOf(result.Message()));
}

std::string TFileCommands::TitleOf(const std::filesystem::path& file) {
  return AnsiOf(file.filename().string());
}
