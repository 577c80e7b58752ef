#pragma once
// The user-prompt seam: every question the program asks the user goes through TPrompts,
// so that each "asks, then..." path can be driven by a script in tests. The program uses
// TQtPrompts (qt_prompts.h); tests use a scripted answerer that records every request.
//
// All calls are made on the UI thread and block until the user (or the script) answers;
// the toolkit's event loop keeps running meanwhile (timers fire, windows repaint).

#include <QFont>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graph/canvas.h"
#include "resources/message_table.h"

class QDialog;
class QPrinter;
class QWidget;

// The answer of a message box; the numbers are the classic dialog result codes.
enum class MessageAnswer { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageBoxRequest {
  std::string Caption;  // the window title, normally "Kestrom"
  std::string Text;
  MessageIcon Icon = MessageIcon::Exclamation;
  MessageButtons Buttons = MessageButtons::Ok;
};

struct FileFilter {
  std::string Name;      // "Experiment files"
  std::string Patterns;  // "*.frm", several separated by spaces
  // Without dot; appended to a name typed without extension while this filter is chosen.
  // Empty: the request's DefaultExtension.
  std::string Extension = {};
};

struct FileDialogRequest {
  std::string Title;
  std::vector<FileFilter> Filters;
  int FilterIndex = 1;           // 1-based, the filter selected when the dialog opens
  std::string DefaultExtension;  // without dot ("frm"); appended to a name typed without one
  std::filesystem::path InitialDirectory;
  std::string InitialName;  // file name proposed in the name field
};

struct FileDialogAnswer {
  std::filesystem::path Path;  // absolute path of the chosen file
  int FilterIndex = 1;         // 1-based index of the filter in force when the user chose
};

class TPrompts {
 public:
  virtual ~TPrompts() = default;

  // A modal message box owned by `owner` (may be null); returns the button pressed.
  virtual MessageAnswer AskMessage(QWidget* owner, const MessageBoxRequest& request) = 0;

  // The open and save file dialogs; nullopt when the user cancels. The save dialog asks
  // before replacing an existing file.
  virtual std::optional<FileDialogAnswer> AskOpenFileName(QWidget* owner,
                                                          const FileDialogRequest& request) = 0;
  virtual std::optional<FileDialogAnswer> AskSaveFileName(QWidget* owner,
                                                          const FileDialogRequest& request) = 0;

  // The colour chooser, opened on `initial` (0x00BBGGRR) with `customColors` as its 16
  // custom colours. Returns the chosen colour, or nullopt when the user cancels. The custom
  // colours the user edits are written back into `customColors` whatever the answer, as the
  // platform's chooser does; the caller decides whether to keep them.
  virtual std::optional<Color> AskColor(QWidget* owner, Color initial,
                                        std::array<Color, 16>& customColors) = 0;

  // The font chooser, opened on `initial`, offering every font with the effects underline
  // and strike-out. Returns the chosen font, or nullopt when the user cancels.
  virtual std::optional<QFont> AskFont(QWidget* owner, const QFont& initial) = 0;

  // The print dialog over `printer`, which holds the settings of the last print: it offers
  // the printers (and printing to a PDF file), their settings and the print range All or
  // Selection, never page numbers. The choices are written into `printer`; true when the
  // user chose to print, false when cancelled.
  virtual bool AskPrint(QWidget* owner, QPrinter& printer) = 0;

  // Runs `dialog` modally and returns its result (QDialog::Accepted or Rejected). The
  // dialog validates its own input: an OK with invalid fields reports them (through this
  // seam) and keeps the dialog open. The caller owns the dialog.
  virtual int RunDialog(QDialog& dialog) = 0;

  // The system's default beep. Never blocks.
  virtual void Beep() = 0;
};
