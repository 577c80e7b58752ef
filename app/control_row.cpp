// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "app/control_row.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "app/status_field_texts.h"
#include "resources/control_layout.h"
#include "ui/ansi_text.h"
#include "ui/text_fit.h"

namespace {

constexpr int LastField = StatusFieldCount - 1;

// Passes the client's font and size changes on.
class TClientWatcher : public QObject {
 public:
  TClientWatcher(QWidget& client, std::function<void()> fontChanged, std::function<void()> resized)
      : FontChanged(std::move(fontChanged)), Resized(std::move(resized)) {
    client.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
      FontChanged();
    } else if (event->type() == QEvent::Resize) {
      Resized();
    }
    return false;
  }

 private:
  std::function<void()> FontChanged;
  std::function<void()> Resized;
};

// The room a field keeps to the right inside its frame, as on its left.
int RightMargin(int field) {
  return StatusFieldLayout[static_cast<std::size_t>(field)].Rect.X -
         StatusFrames[static_cast<std::size_t>(field)].X;
}

}  // namespace

TControlRow::TControlRow(QWidget& client, std::function<void(int command)> pressed)
    : Client(client) {
  for (QFrame*& made : Frames) {
    auto* frame = new QFrame(&client);
    // A black frame: a plain one-pixel box in black, the inside left to the client area.
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    made = frame;
  }
  int index = 0;
  for (const StatusFieldResource& field : StatusFieldLayout) {
    auto* label = new QLabel(&client);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Fields[index++] = Field{field.Id, label, QString(), field.Rect.Width};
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
    const int command = resource.Id;
    QObject::connect(button, &QPushButton::clicked, button, [pressed, command] {
      if (pressed) pressed(command);
    });
    Buttons[command] = button;
  }
  Watcher = std::make_unique<TClientWatcher>(
      client, [this] { Measure(); }, [this] { Layout(); });
  Measure();
}

TControlRow::~TControlRow() = default;

void TControlRow::Measure() {
  for (int i = 0; i < StatusFieldCount; ++i) {
    Field& f = Fields[i];
    const QFontMetrics metrics = f.Label->fontMetrics();
    f.Least = StatusFieldLayout[static_cast<std::size_t>(i)].Rect.Width;
    for (const std::string& text : LongestStatusTexts(f.Id)) {
      f.Least = std::max(f.Least, TextWidth(metrics, FromAnsi(text)));
    }
  }
  Layout();
}

void TControlRow::Layout() {
  // The fields from left to right, each moved by what the ones before it grew; its frame
  // moves and grows with it.
  int shift = 0;
  for (int i = 0; i < StatusFieldCount; ++i) {
    const ControlRect& rect = StatusFieldLayout[static_cast<std::size_t>(i)].Rect;
    const ControlRect& frame = StatusFrames[static_cast<std::size_t>(i)];
    Field& f = Fields[i];
    const QFontMetrics metrics = f.Label->fontMetrics();
    const int x = rect.X + shift;
    const int needed = TextWidth(metrics, f.Text);
    int width = std::max(f.Least, needed);
    if (i == LastField) {
      // The rest of the row; a text beyond the window's edge is ended where the room ends.
      width = std::max(f.Least, Client.width() - x - RightMargin(i));
      const bool whole = needed <= width;
      f.Label->setText(whole ? f.Text : metrics.elidedText(f.Text, Qt::ElideRight, width));
      f.Label->setToolTip(whole ? QString() : f.Text);
    } else {
      f.Label->setText(f.Text);
    }
    f.Label->setGeometry(x, rect.Y, width, rect.Height);
    const int grown = width - rect.Width;
    Frames[i]->setGeometry(frame.X + shift, frame.Y, frame.Width + grown, frame.Height);
    shift += grown;
  }

  // The buttons in their row, each as wide as its caption needs.
  shift = 0;
  for (const ButtonResource& resource : MainButtons) {
    QPushButton* button = Buttons.at(resource.Id);
    const int width = std::max(ButtonWidth, WholeTextWidth(*button));
    button->setGeometry(resource.X + shift, ButtonY, width, ButtonHeight);
    shift += width - ButtonWidth;
  }

  const QSize extent = Extent();
  if (extent != LastExtent) {
    LastExtent = extent;
    if (ExtentChanged) ExtentChanged(extent);
  }
}

QSize TControlRow::Extent() const {
  QRect rows;
  for (const auto& [command, button] : Buttons) rows |= button->geometry();
  for (int i = 0; i < StatusFieldCount; ++i) {
    QRect field = Fields[i].Label->geometry();
    if (i == LastField) field.setWidth(Fields[i].Least);
    rows |= field.adjusted(0, 0, RightMargin(i), 0);
  }
  return QSize(rows.right() + 1, rows.bottom() + 1);
}

void TControlRow::SetText(int id, const QString& text) {
  for (int i = 0; i < StatusFieldCount; ++i) {
    Field& f = Fields[i];
    if (f.Id != id) continue;
    if (f.Text == text) return;
    f.Text = text;
    const int width = std::max(f.Least, TextWidth(f.Label->fontMetrics(), text));
    // Most texts keep the field as wide as it is: only the text changes.
    if (i != LastField && width == f.Label->width()) {
      f.Label->setText(text);
    } else {
      Layout();
    }
    return;
  }
}

QString TControlRow::Text(int id) const {
  for (const Field& f : Fields) {
    if (f.Id == id) return f.Text;
  }
  return QString();
}

QLabel* TControlRow::StatusField(int id) const {
  for (const Field& f : Fields) {
    if (f.Id == id) return f.Label;
  }
  return nullptr;
}

QPushButton* TControlRow::Button(int command) const {
  const auto it = Buttons.find(command);
  return it == Buttons.end() ? nullptr : it->second;
}

QFrame* TControlRow::Frame(int index) const {
  return index >= 0 && index < StatusFrameCount ? Frames[index] : nullptr;
}
