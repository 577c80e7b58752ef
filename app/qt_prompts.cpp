/*
 * Answers the program's questions with Qt's own dialogs. Each request is translated into Qt's
 * terms, the dialog runs modally, and the outcome is translated back into the seam's types, so
 * that callers see no Qt button codes or filter strings. Opening and saving share one routine that
 * differs only in the dialog's modes.
 */
#include "app/qt_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "app/ansi_text.h"

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return QMessageBox::NoIcon;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
  }
  // Reached only by a value that is none of the enumerators; the box is then shown without an
  // icon.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return QMessageBox::Ok;
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// Covers the four buttons ToQtButtons can offer; any other result of the box becomes None.
MessageAnswer FromQtAnswer(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    default:
      return MessageAnswer::None;
  }
}

// Builds the form Qt parses, with the patterns in parentheses: "Experiment files" and "*.frm"
// become "Experiment files (*.frm)". The order of the request is kept, because the filter indexes
// depend on it.
QStringList NameFilters(const FileDialogRequest& request) {
  QStringList filters;
  for (const FileFilter& f : request.Filters) {
    filters << FromAnsi(f.Name) + " (" + FromAnsi(f.Patterns) + ")";
  }
  return filters;
}

std::optional<FileDialogAnswer> RunFileDialog(QWidget* owner, const FileDialogRequest& request,
                                              bool save) {
  QFileDialog dialog(owner, FromAnsi(request.Title),
                     QString::fromStdString(request.InitialDirectory.string()));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet, while opening takes one existing file. In
  // save mode Qt asks by itself before an existing file is replaced.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(request);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // Turns the 1-based index into a list position: 2 selects filters[1]. An index out of range,
    // such as 0, or 3 with two filters, falls back to the first filter. The filters have to be set
    // before one can be selected.
    const int index = request.FilterIndex >= 1 && request.FilterIndex <= filters.size()
                          ? request.FilterIndex - 1
                          : 0;
    dialog.selectNameFilter(filters[index]);
  }
  if (!request.DefaultExtension.empty())
    dialog.setDefaultSuffix(FromAnsi(request.DefaultExtension));
  if (!request.InitialName.empty()) dialog.selectFile(FromAnsi(request.InitialName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  FileDialogAnswer answer;
  answer.Path = std::filesystem::path(files.front().toStdString());
  // Qt reports the chosen filter as text, so its position is looked up in the same list and made
  // 1-based again. Without a match, as when the request had no filters, the answer is 1; of two
  // identical filters the first is reported.
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  answer.FilterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : 1;
  return answer;
}

}  // namespace

MessageAnswer TQtPrompts::AskMessage(QWidget* owner, const MessageBoxRequest& request) {
  // The box lives on the stack, so it is destroyed as soon as the answer has been translated,
  // whether or not it has an owner.
  QMessageBox box(ToQtIcon(request.Icon), FromAnsi(request.Caption), FromAnsi(request.Text),
                  ToQtButtons(request.Buttons), owner);
  return FromQtAnswer(box.exec());
}

std::optional<FileDialogAnswer> TQtPrompts::AskOpenFileName(QWidget* owner,
                                                            const FileDialogRequest& request) {
  return RunFileDialog(owner, request, false);
}

std::optional<FileDialogAnswer> TQtPrompts::AskSaveFileName(QWidget* owner,
                                                            const FileDialogRequest& request) {
  return RunFileDialog(owner, request, true);
}

int TQtPrompts::RunDialog(QDialog& dialog) { return dialog.exec(); }

void TQtPrompts::Beep() { QApplication::beep(); }
