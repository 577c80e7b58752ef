#include "app/file_commands.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <system_error>
#include <utility>

#include "app/ansi_text.h"
#include "app/main_menu.h"
#include "app/main_window.h"
#include "app/run_commands.h"
#include "files/experiment_file.h"
#include "files/file_names.h"
#include "files/method_slots.h"
#include "files/settings_file.h"
#include "files/text_export.h"
#include "files/ui/method_delete_dialog.h"
#include "files/ui/method_insert_dialog.h"
#include "resources/command_ids.h"
#include "resources/message_table.h"

namespace {

// The filters of the file dialogs; the dialog shows each as Name + " (" + Patterns + ")".
const FileFilter ExperimentFilter{"Experiment data", "*.frm", ExperimentExtension};
const FileFilter TextFilter{"Text file data   ", "*.txt", TextExtension};

// The hourglass while a file is read or written, restored on every way out.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Shows `text` in status field 901 and gives the field its former text back at the end,
// unless Keep is called.
class TStateText {
 public:
  TStateText(TMainWindow& window, const char* text)
      : Window(window), Former(window.StatusText(StatusState)) {
    Window.SetStatusText(StatusState, text);
  }
  ~TStateText() {
    if (Restore) Window.SetStatusText(StatusState, Former);
  }
  TStateText(const TStateText&) = delete;
  TStateText& operator=(const TStateText&) = delete;
  void Keep() { Restore = false; }

 private:
  TMainWindow& Window;
  std::string Former;
  bool Restore = true;
};

std::filesystem::path Absolute(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  return ec ? file : full;
}

bool IsDirectory(const std::filesystem::path& dir) {
  std::error_code ec;
  return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

// File names are bytes in the system's encoding; the window's texts are ANSI.
std::string AnsiOf(const std::string& native) {
  return ToAnsi(QFile::decodeName(QByteArray::fromStdString(native)));
}

}  // namespace

// ---- Open, Save, Save as

void TFileCommands::Open() {
  MainWindowState& s = Window.State;
  if (!Window.QuerySave()) return;
  // No run goes on behind the dialog. The data itself is cleared only once the dialog is
  // cancelled or a file has been read: a damaged file leaves the experiment on screen.
  Window.RunCommands().Stop();

  FileDialogRequest request;
  request.Title = "Open";
  request.Filters = {ExperimentFilter};
  request.FilterIndex = s.ExperimentFilterIndex;
  request.DefaultExtension = ExperimentExtension;
  request.InitialDirectory = DialogDirectory();
  const std::optional<FileDialogAnswer> answer = Window.Prompts().AskOpenFileName(&Window, request);
  if (!answer || answer->Path.empty()) {
    RememberDirectory(request.InitialDirectory);
    Window.ResetData();
    Window.Repaint();
    return;
  }
  const std::filesystem::path file = Absolute(answer->Path);
  RememberDirectory(file.parent_path());
  LoadExperiment(file);
}

void TFileCommands::Save() {
  const MainWindowState& s = Window.State;
  if (s.Untitled || s.FilePath.empty()) {
    SaveAs();
    return;
  }
  SaveExperiment(s.FilePath);
}

void TFileCommands::SaveAs() {
  MainWindowState& s = Window.State;
  FileDialogRequest request;
  request.Title = "Save as";
  request.Filters = {ExperimentFilter, TextFilter};
  request.FilterIndex = s.SaveAsFilterIndex;
  request.DefaultExtension = ExperimentExtension;
  request.InitialDirectory = DialogDirectory();
  if (!s.Untitled) request.InitialName = s.FileTitle;
  const std::optional<FileDialogAnswer> answer = Window.Prompts().AskSaveFileName(&Window, request);
  if (!answer || answer->Path.empty()) {
    RememberDirectory(request.InitialDirectory);
    return;
  }
  const SaveFileType type =
      answer->FilterIndex == 2 ? SaveFileType::Text : SaveFileType::Experiment;
  s.SaveAsFilterIndex = static_cast<int>(type);
  const std::filesystem::path chosen = Absolute(answer->Path);
  RememberDirectory(chosen.parent_path());
  // The dialog asked about the name it returned; a name completed here is asked about
  // here.
  const std::filesystem::path file = CompleteSaveName(chosen, type);
  if (file != chosen && !MayReplace(file)) return;
  if (type == SaveFileType::Text) {
    ExportText(file);
  } else {
    SaveExperiment(file);
  }
}

bool TFileCommands::LoadExperiment(const std::filesystem::path& file) {
  MainWindowState& s = Window.State;
  ExperimentLoadResult loaded;
  {
    TStateText state(Window, "  Loading");
    TWaitCursor wait;
    loaded = LoadExperimentFile(file);
    if (loaded.Result) state.Keep();
  }
  if (!loaded.Result) {
    ReportFailure(loaded.Result);
    return false;
  }

  // The previous experiment goes (ResetData also stops a run); the method numbered 0 is
  // chosen before the file's own method replaces the working copy.
  Window.ResetData();
  s.Config.MethodIndex = s.Config.MethodCount;
  Window.SelectMethod();
  s.ExperimentFilterIndex = 1;
  // Run control holds a reference to the collection: the object stays, its contents go.
  s.Data = std::move(loaded.Data);
  s.Method = loaded.Method;
  s.FilePath = file;
  s.FileTitle = TitleOf(file);
  Window.SetCaption(TMainWindow::CaptionFor(s.FileTitle));
  ParseTimeText(s.TimeAxis, s.Method.TimeTexts);
  ParseCapacitanceText(s.CapacitanceAxis, s.Method.CapTexts);
  Window.SetStatusText(StatusState, "");
  s.DataModified = false;
  s.Untitled = false;
  Window.Repaint();
  return true;
}

bool TFileCommands::SaveExperiment(const std::filesystem::path& file) {
  MainWindowState& s = Window.State;
  FileResult written;
  {
    TStateText state(Window, "   Saving");
    TWaitCursor wait;
    written = SaveExperimentFile(file, s.Data, s.Method, Window.FreeSpace());
  }
  if (!written) {
    ReportFailure(written);
    return false;
  }
  s.FilePath = file;
  s.FileTitle = TitleOf(file);
  Window.SetCaption(TMainWindow::CaptionFor(s.FileTitle));
  s.DataModified = false;
  s.Untitled = false;
  Window.Repaint();
  return true;
}

bool TFileCommands::ExportText(const std::filesystem::path& file) {
  const MainWindowState& s = Window.State;
  FileResult written;
  {
    TStateText state(Window, "  Writting");
    TWaitCursor wait;
    written =
        ::ExportText(file, s.Data, s.Method, s.TimeAxis, s.CapacitanceAxis, Window.FreeSpace());
  }
  if (!written) {
    ReportFailure(written);
    return false;
  }
  Window.Repaint();
  return true;
}

// ---- Settings and methods

void TFileCommands::ConfigWrite() {
  MainWindowState& s = Window.State;
  StoreCurrentSettings(s.Config, s.Method, s.Options);
  FileResult written;
  {
    TWaitCursor wait;
    written = WriteSettings(s.StartDirectory, s.Config);
  }
  if (!written) ReportFailure(written);
  Window.Repaint();
}

void TFileCommands::InsertMethod() {
  MainWindowState& s = Window.State;
  if (s.Config.MethodCount >= MaxMethods - 1) return;
  TMethodInsertDialog dialog(&Window);
  if (Window.Prompts().RunDialog(dialog) != QDialog::Accepted) return;
  if (!InsertMethodSlot(s.Config, s.Method, dialog.Name())) return;
  // The new top entry, for the slot that now holds the oldest method.
  const int count = s.Config.MethodCount;
  Window.Menu().InsertBefore(CmMethodLast - count + 1, CmMethodLast - count, " ");
  Window.SelectMethod();
}

void TFileCommands::DeleteMethod() {
  MainWindowState& s = Window.State;
  if (s.Config.MethodCount == 0) return;
  TMethodDeleteDialog dialog(&Window);
  if (Window.Prompts().RunDialog(dialog) != QDialog::Accepted) return;
  const int count = s.Config.MethodCount;
  if (!DeleteTypedMethod(s.Config, dialog.Typed())) return;
  // One method fewer: the top entry goes, the labels move down.
  Window.Menu().Delete(CmMethodLast - count);
  Window.SelectMethod();
}

void TFileCommands::ChooseMethod(int command) {
  const int slot = CmMethodLast - command;
  MainWindowState& state = Window.State;
  // Only entries of methods in use exist in the menu; any other number is ignored.
  if (slot < 0 || slot > state.Config.MethodCount) return;
  state.Config.MethodIndex = static_cast<std::uint8_t>(slot);
  Window.SelectMethod();
}

// ---- Helpers

std::filesystem::path TFileCommands::DialogDirectory() const {
  const MainWindowState& s = Window.State;
  if (IsDirectory(s.DialogDirectory)) return s.DialogDirectory;
  const std::filesystem::path stored = s.Options.LastDirectory.Get();
  if (IsDirectory(stored)) return stored;
  return s.StartDirectory;
}

void TFileCommands::RememberDirectory(const std::filesystem::path& directory) {
  MainWindowState& s = Window.State;
  s.DialogDirectory = directory;
  s.Options.LastDirectory.Set(LastDirectoryText(directory));
}

bool TFileCommands::MayReplace(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  const std::string text =
      AnsiOf(file.filename().string()) + " already exists.\nDo you want to replace it?";
  return Window.Prompts().AskMessage(
             &Window, MessageBoxRequest{MessageCaption, text, MessageIcon::Exclamation,
                                        MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void TFileCommands::ReportFailure(const FileResult& result) {
  if (result.Status == FileResult::Code::FullDisk) {
    Window.ShowMessage(MsgFullDisk);
    return;
  }
  ShowText(AnsiOf(result.Message()));
}

void TFileCommands::ShowText(const std::string& text) {
  Window.Prompts().AskMessage(
      &Window,
      MessageBoxRequest{MessageCaption, text, MessageIcon::Exclamation, MessageButtons::Ok});
}

std::string TFileCommands::TitleOf(const std::filesystem::path& file) {
  return AnsiOf(file.filename().string());
}
