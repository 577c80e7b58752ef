// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "calibration/ui/calibration_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "calibration/calibration_file.h"
#include "ui/ansi_text.h"
#include "ui/prompts.h"

namespace {

// The wait cursor while a procedure blocks the program.
class TWaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. Copying is
  // deleted because a second destructor would pop a cursor it never pushed.
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

}  // namespace

TCalibrationDialog::TCalibrationDialog(const CalibrationTable& calibration,
                                       const CalibrationModules& modules, TPrompts& prompts,
                                       std::filesystem::path directory, std::function<void()> help,
                                       QWidget* parent)
    : TTemplateDialog(CalibrationTemplate, parent),
      Copy(calibration),
      Modules(modules),
      Prompts(prompts),
      Directory(std::move(directory)),
      Help(std::move(help)) {
  ShowTable();
  Radio(CalibrationZeroModeId).setChecked(true);
  connect(&Button(CalibrationExecuteId), &QPushButton::clicked, this, [this] { Execute(); });
  connect(&Button(CalibrationHelpId), &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (Help) Help();
  });
  // OK goes through Confirm rather than straight to accept, so that a refused value can keep the
  // dialog open. Cancel needs no undoing, since procedures and typed values change only Copy.
  connect(&Button(OkId), &QPushButton::clicked, this, [this] { Confirm(); });
  connect(&Button(CancelId), &QPushButton::clicked, this, &QDialog::reject);
}

TCalibrationDialog::Mode TCalibrationDialog::CurrentMode() const {
  // Whatever is not Range counts as Zero, so a mode always results.
  return Radio(CalibrationRangeModeId).isChecked() ? Mode::Range : Mode::Zero;
}

void TCalibrationDialog::Execute() {
  // A typed value outside its sound range is reported and left in its field to be
  // corrected; the procedure does not run on the value it would have replaced.
  const std::string refused =
      TakeTypedValues(Copy, FieldText(CalibrationZeroId), FieldText(CalibrationGainId));
  if (!refused.empty()) {
    Tell(refused);
    // Returning here also skips ShowTable, which would overwrite the refused text with the value
    // in Copy.
    return;
  }
  const auto progress = [this](std::string_view text) { ShowProgress(text); };
  // Only one of the two procedures runs. The other outcome keeps Done, so at most one of the
  // messages below appears.
  ZeroingOutcome zeroing = ZeroingOutcome::Done;
  RangeOutcome range = RangeOutcome::Done;
  {
    // The inner block ends the wait cursor before Tell opens a message that the user has to
    // answer.
    TWaitCursor wait;
    if (CurrentMode() == Mode::Zero) {
      zeroing = RunZeroing(Copy, Modules, progress);
    } else {
      range = RunRangeCalibration(Copy, FieldText(CalibrationCapacitanceId), Modules, progress);
    }
  }
  if (zeroing == ZeroingOutcome::InvalidResult) Tell(InvalidZeroingText);
  if (zeroing == ZeroingOutcome::NoAnswer || range == RangeOutcome::NoAnswer) {
    Tell(ConverterNoAnswerText);
  }
  if (range == RangeOutcome::InvalidCapacitance) Tell(InvalidCapacitanceText);
  if (range == RangeOutcome::InvalidResult) Tell(InvalidCalibrationText);
  // Runs after failures too, so the fields show what Copy holds now and the next Execute or OK
  // reads that text back.
  ShowTable();
}

void TCalibrationDialog::Confirm() {
  // The dialog stays open over a refused value: nothing is asked, used or saved.
  const std::string refused =
      TakeTypedValues(Copy, FieldText(CalibrationZeroId), FieldText(CalibrationGainId));
  if (!refused.empty()) {
    Tell(refused);
    return;
  }
  const MessageAnswer save =
      Prompts.AskMessage(this, MessageBoxRequest{CalibrationCaption, SaveCalibrationQuestion,
                                                 MessageIcon::Question, MessageButtons::YesNo});
  if (save == MessageAnswer::Yes) {
    // WriteResult is set only on this path. After any other answer Written() stays empty, which
    // tells "not saved" apart from "saving failed".
    WriteResult = WriteCalibration(Directory, Copy);
    if (!WriteResult->Ok()) {
      Tell(WriteResult->Message() + " The new calibration is used until the program ends.");
    }
  }
  accept();
}

void TCalibrationDialog::ShowProgress(std::string_view text) {
  // setText only schedules a paint, which would wait for the event loop and so until the procedure
  // has returned; repaint draws at once.
  Label(CalibrationProgressId).setText(FromAnsi(text));
  // The procedure blocks the program: the text must be on the screen before it starts.
  repaint();
}

void TCalibrationDialog::ShowTable() {
  SetFieldText(CalibrationZeroId, ZeroOffsetText(Copy));
  SetFieldText(CalibrationGainId, GainText(Copy));
}

void TCalibrationDialog::Tell(const std::string& text) {
  Prompts.AskMessage(this, MessageBoxRequest{CalibrationCaption, text, MessageIcon::Exclamation,
                                             MessageButtons::Ok});
}
