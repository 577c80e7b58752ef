#pragma once
// The dialog "VESSEL": the internal capacitance of the measurement vessel in picofarads,
// subtracted from every reading. Any number is accepted, zero and negative ones too; OK
// with a text that is not a number closes the dialog and changes nothing.

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

class TVesselDialog : public QDialog {
 public:
  // capacitance: the options' value in picofarads, shown with 1 decimal.
  explicit TVesselDialog(double capacitance, QWidget* parent = nullptr);

  // After OK: the number typed, picofarads; empty when the text is not a number or lies
  // beyond the stored format's range (about 1.7e38). Empty before OK.
  std::optional<double> Capacitance() const { return Value; }

  QLineEdit& Edit() { return *ValueEdit; }         // control 101
  QPushButton& OkButton() { return *Ok; }          // control 1, the default button
  QPushButton& CancelButton() { return *Cancel; }  // control 2

 private:
  void OkPressed();

  std::optional<double> Value;
  QLineEdit* ValueEdit;
  QPushButton* Ok;
  QPushButton* Cancel;
};
