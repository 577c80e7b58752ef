#pragma once
// The dialog "METHOD_DELETE": the number, as the Methods menu shows it, of the method to
// delete. The dialog takes any text of at most 20 characters; Delete method decides
// whether it names a method (a text that does not changes nothing).

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

class TMethodDeleteDialog : public QDialog {
 public:
  // Starts with an empty field. The parent (may be null) owns nothing of the dialog.
  explicit TMethodDeleteDialog(QWidget* parent = nullptr);

  // The text confirmed with OK, as ANSI text; empty until then.
  const std::string& Typed() const { return Confirmed; }

  // The controls, for tests that fill them as a user would.
  QLineEdit& Edit() { return *NumberEdit; }        // control 101
  QPushButton& OkButton() { return *Ok; }          // control 1, the default button
  QPushButton& CancelButton() { return *Cancel; }  // control 2

 private:
  void OkPressed();

  std::string Confirmed;
  QLineEdit* NumberEdit;
  QPushButton* Ok;
  QPushButton* Cancel;
};
