// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Drives real modal dialogs as a user does: each step waits until a modal widget of its kind
// is the active modal widget (QApplication::activeModalWidget()), then acts on it with real
// key and mouse events. A step's action runs outside the polling, so it may open the next
// modal widget itself (a button that asks a question) and the following step answers that.
//
// Start the script, then call what opens the first dialog (exec(), or a prompt of
// TQtPrompts). Steps that never find their widget fail the test after a generous bound and
// close whatever modal widget is open, so a broken test ends instead of hanging.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TModalScript {
 public:
  // Adds a step for the next modal widget of type T (and, when given, of that window title).
  template <typename T>
  TModalScript& Then(std::function<void(T&)> act, std::string title = {}) {
    Steps.push_back({[title](QWidget* w) {
                       return dynamic_cast<T*>(w) &&
                              (title.empty() || w->windowTitle().toStdString() == title);
                     },
                     [act](QWidget* w) { act(*dynamic_cast<T*>(w)); }, title});
    return *this;
  }

  // Starts polling; the steps run in order as their widgets appear.
  void Start();
  // True when every step has run.
  bool Done() const { return Next == Steps.size() && !Pending; }

  TModalScript() = default;
  TModalScript(const TModalScript&) = delete;
  TModalScript& operator=(const TModalScript&) = delete;
  ~TModalScript();

 private:
  struct Step {
    std::function<bool(QWidget*)> Matches;
    std::function<void(QWidget*)> Act;
    std::string Title;
  };
  void Poll();

  std::vector<Step> Steps;
  std::size_t Next = 0;
  bool Pending = false;
  int Polls = 0;
  std::unique_ptr<QTimer> Timer;
};
