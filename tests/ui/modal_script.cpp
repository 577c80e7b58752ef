// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "modal_script.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>

namespace {

constexpr int PollMs = 5;
// About a minute of polling: far beyond what a dialog needs to appear, even under the
// sanitizers; only a broken test gets there.
constexpr int MaxPolls = 12000;

}  // namespace

void TModalScript::Start() {
  Timer = std::make_unique<QTimer>();
  QObject::connect(Timer.get(), &QTimer::timeout, [this] { Poll(); });
  Timer->start(PollMs);
}

TModalScript::~TModalScript() {
  if (Timer) Timer->stop();
}

void TModalScript::Poll() {
  if (Pending) return;
  if (Next == Steps.size()) {
    Timer->stop();
    return;
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal->isVisible() && Steps[Next].Matches(modal)) {
    Polls = 0;
    Pending = true;
    const std::size_t step = Next++;
    QPointer<QWidget> target(modal);
    // Acting outside this timer's own slot lets the polling go on while the action blocks in
    // a modal widget it opens.
    QTimer::singleShot(0, [this, step, target] {
      Pending = false;
      if (target) Steps[step].Act(target.data());
    });
    return;
  }
  if (++Polls > MaxPolls) {
    ADD_FAILURE() << "no modal widget for step " << Next + 1 << " " << Steps[Next].Title;
    Timer->stop();
    for (int i = 0; i < 10; ++i) {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) break;
      if (auto* d = qobject_cast<QDialog*>(w)) {
        d->reject();
      } else {
        w->close();
      }
      QApplication::processEvents();
    }
  }
}
