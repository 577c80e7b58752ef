// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The answerer of the real dialogs itself: a box that its input cannot reach (as behind
// an application-wide filter that swallows all input, which once kept the questions of
// Run from being answered) is reported and closed, so that the test fails instead of
// hanging; a box nobody expected, or another box than the one expected, is reported and
// closed too.

#include "modal_answerer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <string>

#include "ui/qt_prompts.h"

namespace {

// Swallows every key, mouse and close event of the application.
class TSwallowInput : public QObject {
 public:
  TSwallowInput() { qApp->installEventFilter(this); }
  ~TSwallowInput() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
};

struct FailureCase {
  const char* Name;
  bool Swallowed;             // the filter above is installed while the box is open
  std::string ExpectedTitle;  // of the one step queued; empty: none
  const char* Says;           // what the one failure reported says
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Name; }
};

class AnswererReports : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AnswererReports, TheFaultAndClosesTheBox) {
  const FailureCase& c = GetParam();
  TQtPrompts prompts;
  ::testing::TestPartResultArray failures;
  MessageAnswer answer = MessageAnswer::Ok;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    std::optional<TSwallowInput> swallow;
    if (c.Swallowed) swallow.emplace();
    // A short guard: this box is deaf on purpose.
    TModalAnswerer answers(300);
    if (!c.ExpectedTitle.empty()) {
      answers.ExpectBox(OkBox(c.ExpectedTitle, "Asked"), PressKey(Qt::Key_Return));
    }
    answer = prompts.AskMessage(
        nullptr,
        MessageBoxRequest{"Kestrom", "Asked", MessageIcon::Exclamation, MessageButtons::Ok});
    answers.Finish();
  }
  ASSERT_EQ(1, failures.size());
  const std::string said = failures.GetTestPartResult(0).message();
  EXPECT_NE(std::string::npos, said.find(c.Says)) << said;
  // Closed by the answerer, not answered.
  EXPECT_NE(MessageAnswer::Ok, answer);
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AnswererReports,
    ::testing::Values(FailureCase{"DeafBox", true, "Kestrom", "the input did not reach it"},
                      FailureCase{"UnexpectedBox", false, "", "unexpected \"Kestrom\": Asked"},
                      FailureCase{"AnotherBox", false, "Damping", "expected \"Damping\""}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
