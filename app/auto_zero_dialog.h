#pragma once
// The dialog "AUTO_ZERO": whether the zero reading of the converter is renewed
// automatically during a run, and how often (minutes). It only collects the input: the
// command takes the check box and checks the period after OK.

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TAutoZeroDialog : public QDialog {
 public:
  // enabled: the options' AutoZero; periodMs: AutoZeroPeriod in milliseconds, shown in
  // minutes with 1 decimal.
  TAutoZeroDialog(bool enabled, std::int32_t periodMs, QWidget* parent = nullptr);

  bool Enabled() const;            // the check box "enable"
  std::string PeriodText() const;  // the period as typed, minutes

  QCheckBox& EnableBox() { return *Enable; }       // control 101
  QLineEdit& Edit() { return *PeriodEdit; }        // control 102
  QPushButton& OkButton() { return *Ok; }          // control 1, the default button
  QPushButton& CancelButton() { return *Cancel; }  // control 2

 private:
  QCheckBox* Enable;
  QLineEdit* PeriodEdit;
  QPushButton* Ok;
  QPushButton* Cancel;
};
