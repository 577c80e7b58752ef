// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "DEVICE_TEST_2", caption "Test of modules": one row per module with its
// identification text and whether it answers ("OK" or "not ready"), refreshed by the
// dialog's own 400 ms timer for as long as it is shown. It only asks the modules (Info and
// Ready); it never claims or releases them, so it may be opened in every run state, also
// while a run records: its timer and the window's then take turns on the one thread.
//
// The controls carry their template numbers as object names: the info fields "101",
// "103", "105", the state fields "102", "104", "106", OK "1"; the timer is "refresh".

#include <QDialog>

struct ModuleSet;
class QLabel;
class QPushButton;
class QTimer;
class TIdentificationText;

class TModuleTestDialog : public QDialog {
 public:
  static constexpr int RefreshMs = 400;

  // The modules must outlive the dialog; the parent (may be null) owns nothing of it.
  explicit TModuleTestDialog(ModuleSet& modules, QWidget* parent = nullptr);

  QPushButton& OkButton() { return *Ok; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // One timer message: the six fields in the order KAPMOD, VOLTAN, timer.
  void Refresh();

  ModuleSet& Modules;
  TIdentificationText* Info[3];  // wrapped, whole
  QLabel* State[3];
  QPushButton* Ok;
  QTimer* Timer;
};
