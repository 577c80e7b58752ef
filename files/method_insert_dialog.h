#pragma once
// The dialog "METHOD_INSERT": the name under which Insert method stores the current
// parameters as a new method. Any text of at most 20 characters is accepted, the empty
// one too; the name is handed back only when OK closes the dialog.

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

class TMethodInsertDialog : public QDialog {
 public:
  // Starts with an empty name. The parent (may be null) owns nothing of the dialog.
  explicit TMethodInsertDialog(QWidget* parent = nullptr);

  // The name confirmed with OK, as ANSI text (characters outside it read as '?'); empty
  // until then.
  const std::string& Name() const { return Confirmed; }

  // The controls, for tests that fill them as a user would.
  QLineEdit& Edit() { return *NameEdit; }          // control 101
  QPushButton& OkButton() { return *Ok; }          // control 1, the default button
  QPushButton& CancelButton() { return *Cancel; }  // control 2

 private:
  void OkPressed();

  std::string Confirmed;
  QLineEdit* NameEdit;
  QPushButton* Ok;
  QPushButton* Cancel;
};
