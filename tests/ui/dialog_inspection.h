#pragma once
// Reading a dialog as a user meets it: the order in which Tab visits its controls and the
// label that names a control.

#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

// The object names (control ids) of the controls Tab reaches, in order, from the first.
inline std::vector<std::string> TabOrder(QWidget& dialog) {
  std::vector<std::string> order;
  for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain()) {
    if (w->window() == &dialog && (w->focusPolicy() & Qt::TabFocus) && !w->isHidden()) {
      order.push_back(w->objectName().toStdString());
    }
  }
  return order;
}

// The text of the label whose buddy is `control`; empty when none names it.
inline std::string LabelOf(QWidget& dialog, const QWidget& control) {
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    if (label->buddy() == &control) return label->text().toStdString();
  }
  return {};
}
