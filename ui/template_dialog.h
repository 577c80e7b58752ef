// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A dialog built from a dialog template of resources/dialog_templates.h: its caption, its
// fixed client size and every control at its place (2 pixels per dialog unit), created in
// template order so that the keyboard focus follows it. Where a control's text would not fit
// at the font in use (a label, a caption of a button, the text of a field), the whole
// template is laid out wider or taller by the factor the tightest control needs, as the
// dialog units of the old platform grew with the dialog font; the dialog is at least as wide
// as its caption needs (ui/text_fit.h). It is laid out so when made and again, for the
// texts its fields then show, when it is shown. Frames and group boxes lie behind
// the other controls. Each control with an id carries the id as its object name ("101"),
// for scripts and tests that find it by name; a label names the control it stands for
// (accessibility and its mnemonic). The subclass connects the buttons; Escape and the title
// bar close the dialog as rejected.

#include <QDialog>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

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

  // Lays the dialog out for its texts before it is shown.
  void setVisible(bool visible) override;

 protected:
  // The parent (may be null) owns nothing of the dialog; the dialog is placed at the
  // template's position in the parent's client area.
  TTemplateDialog(const DialogTemplate& form, QWidget* parent);

  // Where a rectangle of the template, in pixels at 2 per dialog unit, lies in the dialog as
  // laid out: the same place where the dialog kept its template size.
  QRect FromTemplatePixels(const QRect& r) const;

  // Lays the controls out for the texts they show now; called again before each showing.
  void FitToTexts();

  // The text of an edit as ANSI text (characters outside it read as '?').
  std::string FieldText(int id) const;
  // Shows `text` in an edit. A text longer than the edit's limit is shown whole (the limit
  // then grows to its length), so that reading the field back gives the same value.
  void SetFieldText(int id, const std::string& text);

 private:
  QWidget* Control(int id) const;

  const DialogTemplate& Form;
  std::vector<QWidget*> Made;  // the controls, in template order
  // Pixels per dialog unit, across and down.
  double UnitX = PixelsPerUnit;
  double UnitY = PixelsPerUnit;
};
