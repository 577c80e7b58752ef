// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "ui/template_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ui/ansi_text.h"
#include "ui/text_fit.h"

namespace {

// Turns a static dialog template into live Qt widgets and keeps the layout large enough for the
// texts shown. The constructor makes the controls in template order, links labels to their buddies
// and runs a first layout; setVisible runs the layout again just before a hidden dialog appears.
// Both layouts derive one factor across and one down from the tightest control and store them as
// UnitX and UnitY, which FromTemplatePixels then applies to each rectangle. Made and the
// template's control list run in parallel, so one index serves both.
constexpr int U = TTemplateDialog::PixelsPerUnit;

QWidget* MakeControl(const DialogControl& c, QWidget* dialog) {
  const QString text = c.Text ? QString::fromLatin1(c.Text) : QString();
  switch (c.Kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: {
      auto* b = new QPushButton(text, dialog);
      b->setDefault(c.Kind == ControlKind::DefaultButton);
      return b;
    }
    case ControlKind::Edit: {
      auto* e = new QLineEdit(dialog);
      if (c.Limit > 0) e->setMaxLength(c.Limit);
      return e;
    }
    case ControlKind::Label:
    case ControlKind::CenteredLabel: {
      auto* l = new QLabel(text, dialog);
      l->setAlignment((c.Kind == ControlKind::CenteredLabel ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignTop);
      return l;
    }
    case ControlKind::Frame: {
      auto* f = new QFrame(dialog);
      f->setFrameStyle(QFrame::Box | QFrame::Plain);
      return f;
    }
    case ControlKind::GroupBox:
      return new QGroupBox(text, dialog);
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: {
      auto* r = new QRadioButton(text, dialog);
      // Qt unchecks auto-exclusive siblings under the same parent by itself; a plain RadioButton
      // gets no such help.
      r->setAutoExclusive(c.Kind == ControlKind::AutoRadioButton);
      return r;
    }
    case ControlKind::DropDownList: {
      auto* list = new QComboBox(dialog);
      list->setEditable(false);
      // One template text holds all entries, separated by newlines; an empty text still yields one
      // empty entry.
      list->addItems(text.split('\n'));
      list->setCurrentIndex(0);
      return list;
    }
  }
  return nullptr;
}

template <typename T>
T& Checked(QWidget* w) {
  auto* t = qobject_cast<T*>(w);
  // A wrong id is a programming error of the dialog, not an input error.
  if (!t) std::abort();
  return *t;
}

}  // namespace

// Form stays a reference and is read again at each layout, so the template must outlive the
// dialog.
TTemplateDialog::TTemplateDialog(const DialogTemplate& form, QWidget* parent)
    : QDialog(parent), Form(form) {
  setWindowTitle(QString::fromLatin1(form.Caption));
  if (parent) move(parent->mapToGlobal(QPoint(form.X * U, form.Y * U)));

  for (const DialogControl& c : form.Controls) {
    QWidget* w = MakeControl(c, this);
    if (c.Id != NoControlId) w->setObjectName(QString::number(c.Id));
    Made.push_back(w);
  }
  // Needs a second pass: a label may precede its buddy in the template, and Control finds widgets
  // only once they exist and carry their object names.
  for (std::size_t i = 0; i < Made.size(); ++i) {
    const DialogControl& c = form.Controls[i];
    // Frames drawn around fields must not take their clicks.
    if (c.Kind == ControlKind::Frame || c.Kind == ControlKind::GroupBox) Made[i]->lower();
    if (c.Buddy != NoControlId) Checked<QLabel>(Made[i]).setBuddy(Control(c.Buddy));
  }
  FitToTexts();
}

void TTemplateDialog::FitToTexts() {
  // The factor the tightest control needs, never below the template's own measure.
  double across = 1;
  double down = 1;
  for (std::size_t i = 0; i < Made.size(); ++i) {
    const DialogControl& c = Form.Controls[i];
    if (c.Width > 0) {
      // A label 40 units wide has 80 pixels; if its text needs 100, across becomes 1.25 and UnitX
      // 2.5. Controls without text measure 0 and leave the factor alone.
      across = std::max(across, static_cast<double>(WholeTextWidth(*Made[i])) / (c.Width * U));
    }
    // A drop-down list takes the height it needs whatever the template says (its height in
    // the template includes its dropped list).
    if (c.Height > 0 && c.Kind != ControlKind::DropDownList) {
      down = std::max(down, static_cast<double>(WholeTextHeight(*Made[i])) / (c.Height * U));
    }
  }
  // Never wider or taller than the screen: a field's text too long for that scrolls in it.
  if (const QScreen* s = screen()) {
    const QSize room = s->availableGeometry().size();
    across = std::max(1.0, std::min(across, static_cast<double>(room.width()) / (Form.Width * U)));
    down = std::max(1.0, std::min(down, static_cast<double>(room.height()) / (Form.Height * U)));
  }
  // Must be set before the loop below, since FromTemplatePixels reads both.
  UnitX = U * across;
  UnitY = U * down;

  for (std::size_t i = 0; i < Made.size(); ++i) {
    const DialogControl& c = Form.Controls[i];
    QRect place = FromTemplatePixels(QRect(c.X * U, c.Y * U, c.Width * U, c.Height * U));
    if (c.Kind == ControlKind::DropDownList) place.setHeight(Made[i]->sizeHint().height());
    Made[i]->setGeometry(place);
  }
  const QRect whole = FromTemplatePixels(QRect(0, 0, Form.Width * U, Form.Height * U));
  // A long caption widens only the window; the controls keep their places and the spare room falls
  // at the right.
  setFixedSize(std::max(whole.width(), CaptionWidth(*this)), whole.height());
}

// With UnitX 2.5, left 22 and width 10 give edges 27.5 and 40, so 28 and a width of 12. Rounding
// the width alone would give 13 and overlap a neighbour starting at 32.
QRect TTemplateDialog::FromTemplatePixels(const QRect& r) const {
  // Both edges are scaled, so that controls that meet in the template meet here too.
  const auto x = [this](int v) { return static_cast<int>(std::lround(v * UnitX / U)); };
  const auto y = [this](int v) { return static_cast<int>(std::lround(v * UnitY / U)); };
  const int left = x(r.left());
  const int top = y(r.top());
  return QRect(left, top, x(r.left() + r.width()) - left, y(r.top() + r.height()) - top);
}

void TTemplateDialog::setVisible(bool visible) {
  // The subclass has filled in its fields by now.
  if (visible && !isVisible()) FitToTexts();
  QDialog::setVisible(visible);
}

// Null when no direct child has that id; Checked then aborts, as for a wrong type.
QWidget* TTemplateDialog::Control(int id) const {
  return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

QLineEdit& TTemplateDialog::Edit(int id) const { return Checked<QLineEdit>(Control(id)); }
QPushButton& TTemplateDialog::Button(int id) const { return Checked<QPushButton>(Control(id)); }
QLabel& TTemplateDialog::Label(int id) const { return Checked<QLabel>(Control(id)); }
QRadioButton& TTemplateDialog::Radio(int id) const { return Checked<QRadioButton>(Control(id)); }
QComboBox& TTemplateDialog::List(int id) const { return Checked<QComboBox>(Control(id)); }

std::string TTemplateDialog::FieldText(int id) const { return ToAnsi(Edit(id).text()); }

void TTemplateDialog::SetFieldText(int id, const std::string& text) {
  QLineEdit& edit = Edit(id);
  const DialogControl* c = FindControl(Form, id);
  // Starting from the template's limit lets an enlarged one shrink back: with limit 8, an
  // 11-character text raises it to 11 and a later short text restores 8. The limit is set before
  // the text because QLineEdit cuts text to its maximum length.
  const int limit = c && c->Limit > 0 ? c->Limit : edit.maxLength();
  edit.setMaxLength(std::max(limit, static_cast<int>(text.size())));
  edit.setText(FromAnsi(text));
}
