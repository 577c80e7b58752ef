// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "ui/qt_prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "graph/qt_color.h"
#include "ui/ansi_text.h"
#include "ui/list_choice_dialog.h"
#include "ui/text_fit.h"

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

QStringList NameFilters(const FileDialogRequest& request) {
  QStringList filters;
  for (const FileFilter& f : request.Filters) {
    filters << FromAnsi(f.Name) + " (" + FromAnsi(f.Patterns) + ")";
  }
  return filters;
}

// The 0-based index of a filter text the dialog reports, or -1. The dialog keeps its own
// copies of the filters with their spaces simplified; the list it shows may carry the
// texts as given.
qsizetype FilterIndexOf(const QFileDialog& dialog, const QStringList& given, const QString& text) {
  const qsizetype own = dialog.nameFilters().indexOf(text);
  return own >= 0 ? own : given.indexOf(text);
}

// The extension a name typed without one gets under the filter at `index` (0-based).
QString ExtensionOf(const FileDialogRequest& request, qsizetype index) {
  if (index >= 0 && index < static_cast<qsizetype>(request.Filters.size())) {
    const std::string& own = request.Filters[static_cast<std::size_t>(index)].Extension;
    if (!own.empty()) return FromAnsi(own);
  }
  return FromAnsi(request.DefaultExtension);
}

std::optional<FileDialogAnswer> RunFileDialog(QWidget* owner, const FileDialogRequest& request,
                                              bool save) {
  QFileDialog dialog(owner, FromAnsi(request.Title),
                     QString::fromStdString(request.InitialDirectory.string()));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(request);
  qsizetype index = 0;
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    index = request.FilterIndex >= 1 && request.FilterIndex <= filters.size()
                ? request.FilterIndex - 1
                : 0;
    // The toolkit simplifies the spaces of the filter texts; its own list of file types
    // shows them as given.
    QStringList shown = dialog.nameFilters();
    if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
        types && types->count() == filters.size()) {
      for (int i = 0; i < types->count(); ++i) types->setItemText(i, filters[i]);
      shown = filters;
    }
    dialog.selectNameFilter(shown.value(index));
  }
  dialog.setDefaultSuffix(ExtensionOf(request, index));
  // A name typed without extension takes the extension of the filter chosen last.
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog, &request, &filters](const QString& text) {
        dialog.setDefaultSuffix(ExtensionOf(request, FilterIndexOf(dialog, filters, text)));
      });
  if (!request.InitialName.empty()) dialog.selectFile(FromAnsi(request.InitialName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  FileDialogAnswer answer;
  answer.Path = std::filesystem::path(files.front().toStdString());
  const qsizetype chosen = FilterIndexOf(dialog, filters, dialog.selectedNameFilter());
  answer.FilterIndex = chosen >= 0 ? static_cast<int>(chosen) + 1 : 1;
  return answer;
}

// The toolkit's print dialog, when made, puts the QPrinter on the printer it names or else
// on the system's default printer. A QPrinter that printed to a file names none, so after a
// print to a file the dialog would open on the default printer with the file name greyed
// out, and Return would print on paper. The dialog builds its list of choices, the file
// among them, when it is shown: then the file is chosen again, with the last file's name.
class TPrintToFileKeeper : public QObject {
 public:
  TPrintToFileKeeper(QPrintDialog& dialog, QString fileName)
      : QObject(&dialog), Dialog(dialog), FileName(std::move(fileName)) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &Dialog && event->type() == QEvent::Show) {
      Dialog.removeEventFilter(this);
      ChooseTheFile();
    }
    return false;
  }

 private:
  void ChooseTheFile() {
    auto* printers = Dialog.findChild<QComboBox*>("printers");
    if (!printers) return;
    const int toFile =
        printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"));
    if (toFile < 0) return;
    printers->setCurrentIndex(toFile);
    auto* name = Dialog.findChild<QLineEdit*>("filename");
    if (name && !FileName.isEmpty()) name->setText(FileName);
  }

  QPrintDialog& Dialog;
  const QString FileName;
};

}  // namespace

MessageAnswer TQtPrompts::AskMessage(QWidget* owner, const MessageBoxRequest& request) {
  QMessageBox box(ToQtIcon(request.Icon), FromAnsi(request.Caption), FromAnsi(request.Text),
                  ToQtButtons(request.Buttons), owner);
  KeepCaptionWhole(box);
  return FromQtAnswer(box.exec());
}

ListChoiceAnswer TQtPrompts::AskListChoice(QWidget* owner, const ListChoiceRequest& request) {
  TListChoiceDialog dialog(request, owner);
  dialog.exec();
  return dialog.Answer();
}

void TQtPrompts::ShowNotice(QWidget* owner, const MessageBoxRequest& request) {
  auto* box = new QMessageBox(ToQtIcon(request.Icon), FromAnsi(request.Caption),
                              FromAnsi(request.Text), ToQtButtons(request.Buttons), owner);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  // The keys stay with the window: S still stops the run.
  box->setAttribute(Qt::WA_ShowWithoutActivating);
  KeepCaptionWhole(*box);
  box->show();
}

std::optional<FileDialogAnswer> TQtPrompts::AskOpenFileName(QWidget* owner,
                                                            const FileDialogRequest& request) {
  return RunFileDialog(owner, request, false);
}

std::optional<FileDialogAnswer> TQtPrompts::AskSaveFileName(QWidget* owner,
                                                            const FileDialogRequest& request) {
  return RunFileDialog(owner, request, true);
}

std::optional<Color> TQtPrompts::AskColor(QWidget* owner, Color initial,
                                          std::array<Color, 16>& customColors) {
  // The toolkit keeps one set of custom colours for the whole program: it is filled from the
  // caller's before and read back after, so each caller sees only its own.
  const int count = std::min(static_cast<int>(customColors.size()), QColorDialog::customCount());
  for (int i = 0; i < count; ++i) {
    QColorDialog::setCustomColor(i, ToQColor(customColors[static_cast<std::size_t>(i)]));
  }
  QColorDialog dialog(ToQColor(initial), owner);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const int result = dialog.exec();
  for (int i = 0; i < count; ++i) {
    customColors[static_cast<std::size_t>(i)] = ToColorRef(QColorDialog::customColor(i));
  }
  if (result != QDialog::Accepted) return std::nullopt;
  return ToColorRef(dialog.selectedColor());
}

std::optional<QFont> TQtPrompts::AskFont(QWidget* owner, const QFont& initial) {
  QFontDialog dialog(initial, owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedFont();
}

bool TQtPrompts::AskPrint(QWidget* owner, QPrinter& printer) {
  // Read before the dialog is made: making it puts the printer on the first printer.
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  const QString fileName = printer.outputFileName();
  QPrintDialog dialog(&printer, owner);
  // The report is one page, so there are no page numbers to choose; Selection prints the
  // curve alone. Printing to a file stays offered: it makes a PDF where there is no printer.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection |
                    QAbstractPrintDialog::PrintShowPageSize);
  // The toolkit's dialog keeps its "Pages from" choice even so; it can name page 1 only.
  dialog.setMinMax(1, 1);
  // The choice of the last print stays, printing to a file included.
  if (toFile) new TPrintToFileKeeper(dialog, fileName);
  return dialog.exec() == QDialog::Accepted;
}

int TQtPrompts::RunDialog(QDialog& dialog) { return dialog.exec(); }

void TQtPrompts::Beep() { QApplication::beep(); }
