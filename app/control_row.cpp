#include "app/control_row.h"

#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "resources/control_layout.h"

namespace {

QRect ToQRect(const ControlRect& r) { return QRect(r.X, r.Y, r.Width, r.Height); }

}  // namespace

TControlRow::TControlRow(QWidget& client, std::function<void(int command)> pressed) {
  int index = 0;
  for (const ControlRect& rect : StatusFrames) {
    auto* frame = new QFrame(&client);
    // A black frame: a plain one-pixel box in black, the inside left to the client area.
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    frame->setGeometry(ToQRect(rect));
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    Frames[index++] = frame;
  }
  for (const StatusFieldResource& field : StatusFieldLayout) {
    auto* label = new QLabel(&client);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(ToQRect(field.Rect));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Fields[field.Id] = label;
  }
  for (const ButtonResource& resource : MainButtons) {
    auto* button = new QPushButton(QString::fromLatin1(resource.Text), &client);
    // No button is the default: Enter never presses one.
    button->setAutoDefault(false);
    button->setDefault(false);
    // The underlined letter is shown, not bound: Alt and a letter stays the menu bar's
    // ("&Run", "&Stop" and "&Meas" share theirs with "&Range", "&Setup" and "&Methods"),
    // and the plain keys R, P, S, C, M and D are the buttons' commands already.
    button->setShortcut(QKeySequence());
    button->setGeometry(resource.X, ButtonY, ButtonWidth, ButtonHeight);
    const int command = resource.Id;
    QObject::connect(button, &QPushButton::clicked, button, [pressed, command] {
      if (pressed) pressed(command);
    });
    Buttons[command] = button;
  }
}

void TControlRow::SetText(int id, const QString& text) {
  if (QLabel* label = StatusField(id)) label->setText(text);
}

QString TControlRow::Text(int id) const {
  const QLabel* label = StatusField(id);
  return label ? label->text() : QString();
}

QLabel* TControlRow::StatusField(int id) const {
  const auto it = Fields.find(id);
  return it == Fields.end() ? nullptr : it->second;
}

QPushButton* TControlRow::Button(int command) const {
  const auto it = Buttons.find(command);
  return it == Buttons.end() ? nullptr : it->second;
}

QFrame* TControlRow::Frame(int index) const {
  return index >= 0 && index < StatusFrameCount ? Frames[index] : nullptr;
}
