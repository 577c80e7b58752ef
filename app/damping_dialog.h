#pragma once
// The dialog "DAMPING": the damping of the current method in percent, a whole number from
// 0 to 100. OK with any other text reports "Invalid value of damping" and keeps the dialog
// open; the value is handed back only when OK closes it.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TPrompts;

class TDampingDialog : public QDialog {
 public:
  // damping: the method's value in percent, shown as a whole number. The prompts show the
  // message of an invalid value; they and the parent must outlive the dialog.
  TDampingDialog(int damping, TPrompts& prompts, QWidget* parent = nullptr);

  // The value confirmed with OK, percent; the initial value until then.
  int Damping() const { return Value; }

  // The controls, for tests that fill them as a user would.
  QLineEdit& Edit() { return *ValueEdit; }         // control 101
  QPushButton& OkButton() { return *Ok; }          // control 1, the default button
  QPushButton& CancelButton() { return *Cancel; }  // control 2

 private:
  void OkPressed();

  TPrompts& Prompts;
  int Value;
  QLineEdit* ValueEdit;
  QPushButton* Ok;
  QPushButton* Cancel;
};
