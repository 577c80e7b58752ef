// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "modal_answerer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QTest>
#include <QWindow>
#include <utility>

namespace {

std::string Shown(const QString& text) { return QString(text).remove('&').toStdString(); }

QAbstractButton* ButtonNamed(QMessageBox& box, const std::string& text) {
  for (QAbstractButton* b : box.buttons()) {
    if (Shown(b->text()) == text) return b;
  }
  return nullptr;
}

QWindow* WindowOf(QWidget& widget) {
  QWindow* window = widget.window()->windowHandle();
  EXPECT_NE(nullptr, window) << "\"" << Shown(widget.window()->windowTitle())
                             << "\" has no window of its own";
  return window;
}

}  // namespace

BoxAnswer PressKey(Qt::Key key) { return BoxAnswer{BoxAnswer::Way::Key, key}; }

BoxAnswer PressMnemonic(std::string button) {
  return BoxAnswer{BoxAnswer::Way::Mnemonic, Qt::Key_unknown, std::move(button)};
}

BoxAnswer PressAltMnemonic(std::string button) {
  return BoxAnswer{BoxAnswer::Way::AltMnemonic, Qt::Key_unknown, std::move(button)};
}

BoxAnswer ClickButton(std::string button) {
  return BoxAnswer{BoxAnswer::Way::Click, Qt::Key_unknown, std::move(button)};
}

ExpectedBox SaveQuestionBox() {
  return ExpectedBox{
      "Kestrom", "Data not saved. Save the file?", {"Yes", "No", "Cancel"}, QMessageBox::Warning};
}

ExpectedBox OkBox(std::string title, std::string text) {
  return ExpectedBox{std::move(title), std::move(text), {"OK"}};
}

TModalAnswerer::TModalAnswerer(qint64 deafAfterMs) : DeafAfterMs(deafAfterMs) {
  // Each pass of an event loop, the nested loops of the boxes included, looks once.
  Poller.setInterval(1);
  connect(&Poller, &QTimer::timeout, this, [this] { Poll(); });
  Poller.start();
}

TModalAnswerer::~TModalAnswerer() {
  Poller.stop();
  for (const Step& step : Steps) ADD_FAILURE() << "\"" << step.Title << "\" never appeared";
}

void TModalAnswerer::ExpectBox(ExpectedBox expected, BoxAnswer answer) {
  std::string title = expected.Title;
  Steps.push_back(
      Step{std::move(title), [expected = std::move(expected), answer = std::move(answer)](
                                 QWidget& modal) { AnswerBox(modal, expected, answer); }});
}

void TModalAnswerer::AnswerBox(QWidget& modal, const ExpectedBox& expected,
                               const BoxAnswer& answer) {
  auto* box = qobject_cast<QMessageBox*>(&modal);
  if (!box) {
    ADD_FAILURE() << "\"" << expected.Title << "\" is no message box";
    Close(&modal);
    return;
  }
  const std::string text = Shown(box->text());
  if (expected.TextHas.empty()) {
    EXPECT_EQ(expected.Text, text);
  }
  for (const std::string& part : expected.TextHas) {
    EXPECT_NE(std::string::npos, text.find(part)) << text;
  }
  std::set<std::string> buttons;
  for (QAbstractButton* b : box->buttons()) buttons.insert(Shown(b->text()));
  EXPECT_EQ(expected.Buttons, buttons) << text;
  if (expected.Icon) {
    EXPECT_EQ(*expected.Icon, box->icon()) << text;
  }
  if (answer.How == BoxAnswer::Way::Key) {
    Key(*box, answer.Key);
    return;
  }
  QAbstractButton* button = ButtonNamed(*box, answer.Button);
  if (!button) {
    ADD_FAILURE() << "no button " << answer.Button << " in " << text;
    Close(box);
    return;
  }
  if (answer.How == BoxAnswer::Way::Click) {
    Click(*button);
    return;
  }
  const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
  if (mnemonic.isEmpty()) {
    ADD_FAILURE() << answer.Button << " has no mnemonic";
    Close(box);
    return;
  }
  Key(*box, mnemonic[0].key(),
      answer.How == BoxAnswer::Way::AltMnemonic ? Qt::AltModifier : Qt::NoModifier);
}

void TModalAnswerer::ExpectDialog(std::string title, Action act) {
  Steps.push_back(Step{std::move(title), std::move(act)});
}

bool TModalAnswerer::Finish() {
  for (const Step& step : Steps) {
    ADD_FAILURE() << "\"" << step.Title << "\" never appeared";
    Failed = true;
  }
  Steps.clear();
  const bool ok = !Failed;
  Failed = false;
  return ok;
}

void TModalAnswerer::Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (QWindow* w = WindowOf(window)) QTest::keyClick(w, key, modifiers);
}

void TModalAnswerer::Type(QWidget& window, const std::string& text) {
  for (char c : text) {
    if (QWindow* w = WindowOf(window)) QTest::keyClick(w, c);
  }
}

void TModalAnswerer::Click(QWidget& target) {
  QWidget* top = target.window();
  if (QWindow* w = WindowOf(target)) {
    QTest::mouseClick(w, Qt::LeftButton, {}, target.mapTo(top, target.rect().center()));
  }
}

void TModalAnswerer::Poll() {
  if (Pending) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (LastActed) {
    if (modal == LastActed && LastActed->isVisible()) {
      if (AnsweredAt.hasExpired(DeafAfterMs)) {
        ADD_FAILURE() << "\"" << Shown(LastActed->windowTitle())
                      << "\" stayed open after its answer: the input did not reach it";
        Failed = true;
        Close(LastActed);
        LastActed = nullptr;
      }
      return;
    }
    // Closed, or another box opened above it.
    LastActed = nullptr;
  }
  if (!modal || !modal->isVisible()) {
    Candidate = nullptr;
    return;
  }
  // A dialog shown again for a moment, between a box above it closing and the dialog
  // closing itself, waits for nothing: only a modal that stays for two passes of the
  // event loop is answered, as a user waits for the screen to settle.
  if (modal != Candidate) {
    Candidate = modal;
    return;
  }
  Candidate = nullptr;
  // The step runs from the event queue rather than from this timer's signal: a box that
  // its answer opens runs its own loop, in which this timer must fire again.
  Pending = true;
  QMetaObject::invokeMethod(
      this,
      [this, target = QPointer<QWidget>(modal)] {
        Pending = false;
        if (target && target->isVisible() && target == QApplication::activeModalWidget()) {
          Answer(target);
        }
      },
      Qt::QueuedConnection);
}

void TModalAnswerer::Answer(QWidget* modal) {
  const std::string title = Shown(modal->windowTitle());
  if (Steps.empty()) {
    const auto* box = qobject_cast<QMessageBox*>(modal);
    ADD_FAILURE() << "unexpected \"" << title << "\"" << (box ? ": " + Shown(box->text()) : "");
    Failed = true;
    Close(modal);
    return;
  }
  Step step = std::move(Steps.front());
  Steps.pop_front();
  if (step.Title != title) {
    const auto* box = qobject_cast<QMessageBox*>(modal);
    ADD_FAILURE() << "expected \"" << step.Title << "\", but \"" << title << "\" opened"
                  << (box ? ": " + Shown(box->text()) : "");
    Failed = true;
    Close(modal);
    return;
  }
  SeenTitles.push_back(title);
  LastActed = modal;
  AnsweredAt.start();
  step.Run(*modal);
}

void TModalAnswerer::Close(QWidget* modal) {
  // Directly, not by input, which may be what does not reach it; hidden at last when a
  // filter keeps its close event away too (hiding a dialog ends its loop).
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
  if (modal->isVisible()) modal->hide();
}
