#include "ui/template_dialog.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ui/ansi_text.h"

namespace {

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
      r->setAutoExclusive(c.Kind == ControlKind::AutoRadioButton);
      return r;
    }
    case ControlKind::DropDownList: {
      auto* list = new QComboBox(dialog);
      list->setEditable(false);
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

TTemplateDialog::TTemplateDialog(const DialogTemplate& form, QWidget* parent)
    : QDialog(parent), Form(form) {
  setWindowTitle(QString::fromLatin1(form.Caption));
  setFixedSize(form.Width * U, form.Height * U);
  if (parent) move(parent->mapToGlobal(QPoint(form.X * U, form.Y * U)));

  std::vector<QWidget*> made;
  for (const DialogControl& c : form.Controls) {
    QWidget* w = MakeControl(c, this);
    // A drop-down list's height in the template includes its dropped list.
    const int height = c.Kind == ControlKind::DropDownList ? w->sizeHint().height() : c.Height * U;
    w->setGeometry(c.X * U, c.Y * U, c.Width * U, height);
    if (c.Id != NoControlId) w->setObjectName(QString::number(c.Id));
    made.push_back(w);
  }
  for (std::size_t i = 0; i < made.size(); ++i) {
    const DialogControl& c = form.Controls[i];
    // Frames drawn around fields must not take their clicks.
    if (c.Kind == ControlKind::Frame || c.Kind == ControlKind::GroupBox) made[i]->lower();
    if (c.Buddy != NoControlId) Checked<QLabel>(made[i]).setBuddy(Control(c.Buddy));
  }
}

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
  const int limit = c && c->Limit > 0 ? c->Limit : edit.maxLength();
  edit.setMaxLength(std::max(limit, static_cast<int>(text.size())));
  edit.setText(FromAnsi(text));
}
