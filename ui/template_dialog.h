#pragma once
// A dialog built from a dialog template of resources/dialog_templates.h: its caption, its
// fixed client size and every control at its place (2 pixels per dialog unit), created in
// template order so that the keyboard focus follows it. Frames and group boxes lie behind
// the other controls. Each control with an id carries the id as its object name ("101"),
// for scripts and tests that find it by name; a label names the control it stands for
// (accessibility and its mnemonic). The subclass connects the buttons; Escape and the title
// bar close the dialog as rejected.

#include <QDialog>
#include <QString>
#include <string>

#include "resources/dialog_templates.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TTemplateDialog : public QDialog {
 public:
  static constexpr int PixelsPerUnit = 2;

  // The control of that id; fails (abort) when the template has none of that kind.
  QLineEdit& Edit(int id) const;
  QPushButton& Button(int id) const;
  QLabel& Label(int id) const;
  QRadioButton& Radio(int id) const;
  QComboBox& List(int id) const;

 protected:
  // The parent (may be null) owns nothing of the dialog; the dialog is placed at the
  // template's position in the parent's client area.
  TTemplateDialog(const DialogTemplate& form, QWidget* parent);

  // The text of an edit as ANSI text (characters outside it read as '?').
  std::string FieldText(int id) const;
  // Shows `text` in an edit. A text longer than the edit's limit is shown whole (the limit
  // then grows to its length), so that reading the field back gives the same value.
  void SetFieldText(int id, const std::string& text);

 private:
  QWidget* Control(int id) const;

  const DialogTemplate& Form;
};
