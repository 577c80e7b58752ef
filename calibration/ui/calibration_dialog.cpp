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

constexpr int ZeroField = 108;
constexpr int GainField = 109;
constexpr int ProgressLine = 107;
constexpr int ZeroMode = 101;
constexpr int RangeMode = 102;
constexpr int CapacitanceField = 103;
constexpr int ExecuteButton = 104;
constexpr int HelpButton = 105;

// The wait cursor while a procedure blocks the program.
class TWaitCursor {
 public:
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
  Radio(ZeroMode).setChecked(true);
  connect(&Button(ExecuteButton), &QPushButton::clicked, this, [this] { Execute(); });
  connect(&Button(HelpButton), &QPushButton::clicked, this, [this] {
    if (Help) Help();
  });
  connect(&Button(1), &QPushButton::clicked, this, [this] { Confirm(); });
  connect(&Button(2), &QPushButton::clicked, this, &QDialog::reject);
}

TCalibrationDialog::Mode TCalibrationDialog::CurrentMode() const {
  return Radio(RangeMode).isChecked() ? Mode::Range : Mode::Zero;
}

void TCalibrationDialog::Execute() {
  // A typed value outside its sound range is reported and left in its field to be
  // corrected; the procedure does not run on the value it would have replaced.
  const std::string refused = TakeTypedValues(Copy, FieldText(ZeroField), FieldText(GainField));
  if (!refused.empty()) {
    Tell(refused);
    return;
  }
  const auto progress = [this](std::string_view text) { ShowProgress(text); };
  ZeroingOutcome zeroing = ZeroingOutcome::Done;
  RangeOutcome range = RangeOutcome::Done;
  {
    TWaitCursor wait;
    if (CurrentMode() == Mode::Zero) {
      zeroing = RunZeroing(Copy, Modules, progress);
    } else {
      range = RunRangeCalibration(Copy, FieldText(CapacitanceField), Modules, progress);
    }
  }
  if (zeroing == ZeroingOutcome::InvalidResult) Tell(InvalidZeroingText);
  if (zeroing == ZeroingOutcome::NoAnswer || range == RangeOutcome::NoAnswer) {
    Tell(ConverterNoAnswerText);
  }
  if (range == RangeOutcome::InvalidCapacitance) Tell(InvalidCapacitanceText);
  if (range == RangeOutcome::InvalidResult) Tell(InvalidCalibrationText);
  ShowTable();
}

void TCalibrationDialog::Confirm() {
  // The dialog stays open over a refused value: nothing is asked, used or saved.
  const std::string refused = TakeTypedValues(Copy, FieldText(ZeroField), FieldText(GainField));
  if (!refused.empty()) {
    Tell(refused);
    return;
  }
  const MessageAnswer save =
      Prompts.AskMessage(this, MessageBoxRequest{CalibrationCaption, SaveCalibrationQuestion,
                                                 MessageIcon::Question, MessageButtons::YesNo});
  if (save == MessageAnswer::Yes) {
    WriteResult = WriteCalibration(Directory, Copy);
    if (!WriteResult->Ok()) {
      Tell(WriteResult->Message() + " The new calibration is used until the program ends.");
    }
  }
  accept();
}

void TCalibrationDialog::ShowProgress(std::string_view text) {
  Label(ProgressLine).setText(FromAnsi(text));
  // The procedure blocks the program: the text must be on the screen before it starts.
  repaint();
}

void TCalibrationDialog::ShowTable() {
  SetFieldText(ZeroField, ZeroOffsetText(Copy));
  SetFieldText(GainField, GainText(Copy));
}

void TCalibrationDialog::Tell(const std::string& text) {
  Prompts.AskMessage(this, MessageBoxRequest{CalibrationCaption, text, MessageIcon::Exclamation,
                                             MessageButtons::Ok});
}
