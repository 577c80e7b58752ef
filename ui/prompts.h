// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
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

// A question over a list: each item a row of texts in columns; the user selects rows and
// presses one of the buttons. The list is the keyboard's at first, with `Selected` selected:
// Up and Down move, Shift and Ctrl with them or a click select several; Return presses the
// default button, Escape (or closing the box) the escape button, a double click on a row
// the default button for that row.
struct ListChoiceButton {
  std::string Label;  // '&' marks the letter of the key (with Alt)
  // What the selection must be for the button to be enabled.
  enum class Needs { Nothing, One, Some } Selection = Needs::Nothing;
};

struct ListChoiceRequest {
  std::string Caption;   // the window title, normally "Kestrom"
  std::string Text;      // above the list
  std::string ListName;  // the list's accessible name
  std::vector<std::string> Columns;
  std::vector<std::vector<std::string>> Rows;  // as many texts as columns each
  std::vector<ListChoiceButton> Buttons;       // shown left to right in this order
  int DefaultButton = 0;                       // the button Return presses
  int EscapeButton = -1;  // the button Escape or closing presses; -1: they answer -1
  int Selected = 0;       // the row selected at first; -1: none
};

struct ListChoiceAnswer {
  int Button = -1;        // the index of the button pressed, or -1
  std::vector<int> Rows;  // the rows selected when it was pressed, in list order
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

  // A modal box with the list and the buttons of `request`; returns the button pressed and
  // the rows selected then.
  virtual ListChoiceAnswer AskListChoice(QWidget* owner, const ListChoiceRequest& request) = 0;

  // A message that does not block: shows the box and returns at once; the box stays open,
  // beside the window, until the user closes it, and does not take the keyboard from the
  // window. For what must be said while a recording goes on.
  virtual void ShowNotice(QWidget* owner, const MessageBoxRequest& request) = 0;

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
