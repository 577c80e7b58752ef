// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Reading a dialog as a user meets it: the order in which Tab visits its controls, the
// label that names a control, and the texts it does not show whole.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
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

// The text as a control with mnemonics draws it: "&&" as "&", the other "&" left out.
inline QString WithoutMnemonics(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && ++i == text.size()) break;
    shown += text[i];
  }
  return shown;
}

// One control of `window` whose text is not shown whole: what it is and why.
inline std::string CutText(const QWidget& control, const QString& text, int needed, int room) {
  return control.metaObject()->className() + std::string(" \"") + text.toStdString() + "\" (" +
         control.objectName().toStdString() + "): needs " + std::to_string(needed) + ", has " +
         std::to_string(room);
}

// The controls of `window` (shown or to be shown with it) that do not show their whole text
// at the font in use: a label whose text is wider than its contents (or, wrapped, taller, or
// with a word wider than a line), a button, radio button or check box whose caption is wider
// than the part of it the style draws the caption in, a group box whose title is, an edit
// whose text is wider than its text area, a list whose entry is; a control that reaches past
// the window's edge; and the window when it is narrower than its caption in the bold title
// font beside 104 pixels for the frame's icon and three buttons (what openbox's default
// theme takes in Xvfb beside its bold 8-point caption, which is narrower than this one).
// Empty when all is whole.
inline std::vector<std::string> CutTexts(QWidget& window) {
  std::vector<std::string> cut;
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisibleTo(&window)) continue;
    const QFontMetrics fm = w->fontMetrics();
    const QStyle* style = w->style();
    const QRect inWindow(w->mapTo(&window, QPoint(0, 0)), w->size());
    bool hasText = false;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
      hasText = true;
      const QString text = label->buddy() ? WithoutMnemonics(label->text()) : label->text();
      // The label keeps its margin on every side and, framed, half an "x" beside the text.
      const int margin = label->margin();
      const int indent = label->indent() >= 0      ? label->indent()
                         : label->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 - margin
                                                   : 0;
      const int room = label->contentsRect().width() - 2 * margin - std::max(0, indent);
      if (label->hasHeightForWidth()) {
        // Wrapped: every line there, and no word wider than a line of an ordinary label.
        const int height = label->heightForWidth(label->width());
        if (height > label->height()) cut.push_back(CutText(*label, text, height, label->height()));
        if (label->wordWrap()) {
          for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
            if (fm.horizontalAdvance(word) > room) {
              cut.push_back(CutText(*label, word, fm.horizontalAdvance(word), room));
            }
          }
        }
      } else {
        for (const QString& line : text.split(u'\n')) {
          if (fm.horizontalAdvance(line) > room) {
            cut.push_back(CutText(*label, line, fm.horizontalAdvance(line), room));
          }
        }
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w);
               button && !button->text().isEmpty()) {
      hasText = true;
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      QStyle::SubElement contents = QStyle::SE_PushButtonContents;
      if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
      if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
      if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault()) {
        option.features |= QStyleOptionButton::DefaultButton;
      }
      const QString text = WithoutMnemonics(button->text());
      const int room = style->subElementRect(contents, &option, button).width();
      if (fm.horizontalAdvance(text) > room) {
        cut.push_back(CutText(*button, text, fm.horizontalAdvance(text), room));
      }
    } else if (auto* group = qobject_cast<QGroupBox*>(w); group && !group->title().isEmpty()) {
      hasText = true;
      QStyleOptionGroupBox option;
      option.initFrom(group);
      option.text = group->title();
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      const QRect title =
          style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
      const QString text = WithoutMnemonics(group->title());
      if (fm.horizontalAdvance(text) > title.width() || title.right() >= group->width()) {
        cut.push_back(CutText(*group, text, fm.horizontalAdvance(text), title.width()));
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty()) {
      hasText = true;
      QStyleOptionFrame option;
      option.initFrom(edit);
      option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
      // The toolkit keeps 2 pixels on either side of the text inside the contents.
      const int room =
          style->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
      if (fm.horizontalAdvance(edit->displayText()) > room) {
        cut.push_back(
            CutText(*edit, edit->displayText(), fm.horizontalAdvance(edit->displayText()), room));
      }
    } else if (auto* list = qobject_cast<QComboBox*>(w); list && list->count() > 0) {
      hasText = true;
      QStyleOptionComboBox option;
      option.initFrom(list);
      const QRect field =
          style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
      for (int i = 0; i < list->count(); ++i) {
        if (fm.horizontalAdvance(list->itemText(i)) > field.width()) {
          cut.push_back(CutText(*list, list->itemText(i), fm.horizontalAdvance(list->itemText(i)),
                                field.width()));
        }
      }
    }
    if (hasText && !window.rect().contains(inWindow)) {
      cut.push_back(
          CutText(*w, "(beyond the window's edge)", inWindow.right() + 1, window.width()));
    }
  }
  if (!window.windowTitle().isEmpty()) {
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + 104;
    if (window.width() < needed)
      cut.push_back(CutText(window, window.windowTitle(), needed, window.width()));
  }
  return cut;
}
