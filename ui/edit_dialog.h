// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The frame of the program's small input dialogs: a caption, a few label lines, one edit
// field, perhaps a check box above it and a unit or a note beside or under it, and the
// buttons OK (the default one) and Cancel. OK asks the dialog whether its input may close
// it; a dialog that refuses has said why and stays open, so that the user corrects the
// value in place. Cancel closes it as rejected.
//
// The controls carry their dialog-template numbers as object names, for scripts that find
// them by name: the check box, or the field when there is none, "101" (the field after a
// check box "102"), OK "1", Cancel "2".

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TPrompts;

class TEditDialog : public QDialog {
 public:
  // Every field takes at most this many characters; typing more keeps the first ones.
  static constexpr int FieldLimit = 20;

  // What a dialog shows, top to bottom. Labels on the field's row stand left and right of
  // it; a field alone on its row is as wide as the two buttons under it.
  struct TForm {
    const char* Caption;
    const char* CheckBox = nullptr;       // across the top; none when null
    bool Checked = false;                 // the check box's initial state
    std::vector<const char*> Lines = {};  // across the dialog, above the field
    const char* Prompt = nullptr;         // left of the field
    QString Text = {};                    // the field's initial text
    const char* Unit = nullptr;           // right of the field
    const char* Note = nullptr;           // under the field
    bool Mnemonics = true;                // "&OK" and "&Cancel", or "OK" and "Cancel"
  };

  // The controls, for tests that fill them as a user would.
  QLineEdit& Edit() { return *Field; }
  QPushButton& OkButton() { return *Ok; }  // the default button
  QPushButton& CancelButton() { return *Cancel; }

 protected:
  // The parent (may be null) owns nothing of the dialog.
  TEditDialog(const TForm& form, QWidget* parent);

  // The field's text as ANSI text (characters outside it read as '?').
  std::string FieldText() const;

  // The check box, of a form that has one.
  QCheckBox& Box() { return *Check; }
  bool BoxChecked() const;

  // Shows message `code` of the message table under the dialog's caption and gives the
  // field the focus again, where the user corrects the value.
  void ReportInvalid(TPrompts& prompts, int code);

 private:
  // Called on OK: true closes the dialog as accepted; false keeps it open, the reason
  // already reported.
  virtual bool Confirm() = 0;

  QCheckBox* Check = nullptr;
  QLineEdit* Field;
  QPushButton* Ok;
  QPushButton* Cancel;
};
