// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog "CALIBR_CAPACITANCE" (caption "Capacitance calibration"): the zero offset (108,
// "Zero", 2 decimals) and the gain (109, "Cal", 6 decimals) of the calibration in use, the
// progress line 107, the modes Zero (101, checked at first) and Range (102), the real
// capacitance in nanofarads (103), the converter range (106, "65 nF", shown only), and the
// buttons Execute (104, the default), Help (105), Cancel (2) and OK (1).
//
// The dialog works on its own copy of the table. Execute takes the typed Zero and Cal into
// the copy and runs the procedure of the mode on the modules (blocking for about half a
// second, with the progress text painted first and the wait cursor shown). OK takes the
// typed values, asks whether to save "kapmod.cal" and, on Yes, writes it into the directory
// given; a failed write is reported and the dialog still closes as accepted, so that the
// caller uses the copy (Table()) either way. Cancel discards the copy. Every message goes
// through the prompts.

#include <filesystem>
#include <functional>
#include <optional>

#include "calibration/calibration_procedures.h"
#include "calibration/calibration_table.h"
#include "files/file_result.h"
#include "ui/template_dialog.h"

class TPrompts;

class TCalibrationDialog : public TTemplateDialog {
 public:
  enum class Mode { Zero, Range };

  // calibration: the table in use, copied. modules: claimed by the caller for the whole
  // dialog. directory: where "kapmod.cal" is written (the start-up directory). help: called
  // by the Help button (may be empty). The modules, the prompts and the parent must outlive
  // the dialog; the parent (may be null) owns nothing of it.
  TCalibrationDialog(const CalibrationTable& calibration, const CalibrationModules& modules,
                     TPrompts& prompts, std::filesystem::path directory, std::function<void()> help,
                     QWidget* parent = nullptr);

  // The dialog's copy: after Accepted the calibration to use from now on.
  const CalibrationTable& Table() const { return Copy; }
  Mode CurrentMode() const;
  // The outcome of writing "kapmod.cal", when OK was answered with Yes.
  const std::optional<FileResult>& Written() const { return WriteResult; }

 private:
  void Execute();
  void Confirm();
  void ShowProgress(std::string_view text);
  void ShowTable();
  void Tell(const std::string& text);

  CalibrationTable Copy;
  CalibrationModules Modules;
  TPrompts& Prompts;
  std::filesystem::path Directory;
  std::function<void()> Help;
  std::optional<FileResult> WriteResult;
};
