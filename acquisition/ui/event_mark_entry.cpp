// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "acquisition/ui/event_mark_entry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "records/event_mark.h"

// Builds a small hidden frame with a label and a line field, and reports Enter and Escape through
// callbacks the owner sets. Neither key hides the frame by itself; the owner calls Close. An event
// filter on the field sees each key press first and drops those typed while the frame is partly
// cut off.
TEventMarkEntry::TEventMarkEntry(QWidget& parent, const QRect& place) : QFrame(&parent) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setGeometry(place);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 0, 1, 0);
  layout->setSpacing(4);
  Label = new QLabel(QStringLiteral("Event mark:"), this);
  Edit = new QLineEdit(this);
  Edit->setMaxLength(static_cast<int>(EventMarkTextLimit));
  Edit->setAccessibleName(QStringLiteral("Event mark text"));
  Label->setBuddy(Edit);
  layout->addWidget(Label);
  layout->addWidget(Edit, 1);
  Edit->installEventFilter(this);
  connect(Edit, &QLineEdit::returnPressed, this, [this] {
    if (OnEnter) OnEnter(Edit->text());
  });
  hide();
}

void TEventMarkEntry::Open(const QString& text) {
  Edit->setText(text);
  Edit->selectAll();
  show();
  raise();
  Edit->setFocus(Qt::OtherFocusReason);
}

void TEventMarkEntry::Close() {
  // Asked before hide(), since hiding the frame takes the focus away from the field and the answer
  // would then be false.
  const bool hadFocus = Edit->hasFocus();
  hide();
  if (hadFocus) parentWidget()->setFocus(Qt::OtherFocusReason);
}

bool TEventMarkEntry::IsWhollyShown() const {
  return isVisible() && parentWidget()->rect().contains(geometry());
}

bool TEventMarkEntry::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      if (OnEscape) OnEscape();
      // Consumes Escape even when no callback is set, so the field never handles it.
      return true;
    }
    // Not a letter, and no Return, that the user could not see.
    if (window()->isVisible() && !parentWidget()->rect().contains(geometry())) return true;
  }
  return QFrame::eventFilter(watched, event);
}
