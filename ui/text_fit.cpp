// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "ui/text_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace {

// Room beside a caption in the title bar, in lines of the title font: the window's icon,
// its three buttons and the padding between them (a common window manager's theme takes
// 104 pixels beside a caption in a bold 8-point font; 8 lines of 9 points are 112).
constexpr int CaptionAllowanceLines = 8;

// The style's frame and margins around a push button's text: what the common style adds
// to the text for the button's size (the margin, the frame on both sides and the default
// button's indicator).
int PushButtonPadding(const QPushButton& button) {
  const QStyle* style = button.style();
  int padding = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
  if (button.isDefault() || button.autoDefault()) {
    padding += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, &button);
  }
  return padding;
}

// An edit's frame and the inner margin the toolkit keeps on both sides of its text, and
// the cursor behind the last character.
int LineEditPadding(const QLineEdit& edit) {
  constexpr int InnerMargin = 2;  // the toolkit's horizontal margin inside the frame
  constexpr int Cursor = 1;
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QMargins text = edit.textMargins();
  return 2 * option.lineWidth + 2 * InnerMargin + text.left() + text.right() + Cursor;
}

}  // namespace

QString ShownText(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      if (++i == text.size()) break;
    }
    shown += text[i];
  }
  return shown;
}

int TextWidth(const QFontMetrics& metrics, const QString& text) {
  if (text.isEmpty()) return 0;
  // A glyph may reach beyond its advance (an italic's last letter, a "j" to the left).
  const QRect ink = metrics.boundingRect(text);
  return std::max(metrics.horizontalAdvance(text), ink.right() + 1) - std::min(0, ink.left());
}

int WholeTextWidth(const QWidget& control) {
  const QFontMetrics metrics = control.fontMetrics();
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    if (label->text().isEmpty()) return 0;
    // The label's own measure: its text (mnemonic and all), margin, indent and frame.
    return label->wordWrap() ? label->minimumSizeHint().width() : label->sizeHint().width();
  }
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
    if (button->text().isEmpty()) return 0;
    return TextWidth(metrics, ShownText(button->text())) + PushButtonPadding(*button);
  }
  if (qobject_cast<const QRadioButton*>(&control) || qobject_cast<const QCheckBox*>(&control)) {
    const auto& button = static_cast<const QAbstractButton&>(control);
    if (button.text().isEmpty()) return 0;
    // The indicator and its spacing, as the style places the text beside them.
    const bool radio = qobject_cast<const QRadioButton*>(&control);
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, &button);
    return button.width() - contents.width() + TextWidth(metrics, ShownText(button.text()));
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
    if (group->title().isEmpty()) return 0;
    // Measured from the title alone: the group's own hint also counts what it frames.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const int title =
        TextWidth(metrics, ShownText(group->title())) + metrics.horizontalAdvance(' ');
    return group->style()
        ->sizeFromContents(QStyle::CT_GroupBox, &option, QSize(title, metrics.height()), group)
        .width();
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
    if (edit->text().isEmpty()) return 0;
    return TextWidth(metrics, edit->displayText()) + LineEditPadding(*edit);
  }
  if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
    // The hint of a list covers its longest entry, its frame and its arrow.
    return list->count() == 0 ? 0 : list->sizeHint().width();
  }
  return 0;
}

int WholeTextHeight(const QWidget& control) {
  if (WholeTextWidth(control) == 0) return 0;
  const int line = control.fontMetrics().height();
  if (qobject_cast<const QLabel*>(&control)) return control.sizeHint().height();
  if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
    const QStyle* style = button->style();
    return line + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, button);
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
    constexpr int InnerMargin = 1;  // the toolkit's vertical margin inside the frame
    const int frame = edit->hasFrame() ? 2 * edit->style()->pixelMetric(
                                                 QStyle::PM_DefaultFrameWidth, nullptr, edit)
                                       : 0;
    return line + frame + 2 * InnerMargin;
  }
  // A group's title is one line; radio buttons, check boxes and lists as the style sizes
  // them (the line or the indicator, the list's frame).
  if (qobject_cast<const QGroupBox*>(&control)) return line;
  return control.sizeHint().height();
}

int CaptionWidth(const QWidget& window) {
  const QString caption = window.windowTitle();
  if (caption.isEmpty()) return 0;
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int width = TextWidth(metrics, caption) + CaptionAllowanceLines * metrics.height();
  const QScreen* screen = window.screen();
  return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

void KeepCaptionWhole(QWidget& window) {
  QLayout* layout = window.layout();
  if (!layout) return;
  auto* row = new QSpacerItem(CaptionWidth(window), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    grid->addItem(row, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
  } else {
    layout->addItem(row);
  }
}
