// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// TMainWindow: the one command table. Every menu item, accelerator and button arrives as a
// command number (Dispatch) and reaches the handler group of its subsystem through it.

#include "app/calibration_commands.h"
#include "app/file_commands.h"
#include "app/graph_commands.h"
#include "app/help_commands.h"
#include "app/main_window.h"
#include "app/mark_commands.h"
#include "app/measure_commands.h"
#include "app/membrane_commands.h"
#include "app/option_commands.h"
#include "app/print_commands.h"
#include "app/remote_view.h"
#include "app/run_commands.h"
#include "resources/command_ids.h"

// Maps command numbers to the calls that carry them out, in a table of inclusive number ranges,
// each with a small function that gets the window and the command number. FindCommand searches the
// table and hands back the matching row; nothing is run here. Most rows cover one number and
// ignore the number passed in. The rows that span several numbers pass it on, so that one handler
// can tell which electrode count, switch or method was chosen. The functions capture nothing and
// reach the subsystems through the window they are given, so one table serves every window.
std::span<const TMainWindow::CommandBinding> TMainWindow::CommandTable() {
  using W = TMainWindow;
  // Ordered by command number; every item of MENU_1, every item the window appends, every
  // accelerator and every button has exactly one line.
  static const CommandBinding Table[] = {
      // File
      {CmNew, CmNew, [](W& w, int) { w.FileGroup->New(); }},
      {CmOpen, CmOpen, [](W& w, int) { w.FileGroup->Open(); }},
      {CmSave, CmSave, [](W& w, int) { w.FileGroup->Save(); }},
      {CmSaveAs, CmSaveAs, [](W& w, int) { w.FileGroup->SaveAs(); }},
      {CmPageSetup, CmPageSetup, [](W& w, int) { w.PrintGroup->PageSetup(); }},
      {CmPrint, CmPrint, [](W& w, int) { w.PrintGroup->Print(); }},
      {CmConfigWrite, CmConfigWrite, [](W& w, int) { w.FileGroup->ConfigWrite(); }},
      {CmExit, CmExit, [](W& w, int) { w.close(); }},
      // Work
      {CmRun, CmRun, [](W& w, int) { w.RunGroup->Run(); }},
      {CmPause, CmPause, [](W& w, int) { w.RunGroup->Pause(); }},
      {CmStop, CmStop, [](W& w, int) { w.RunGroup->Stop(); }},
      {CmContinue, CmContinue, [](W& w, int) { w.RunGroup->Continue(); }},
      {CmMeasurement, CmMeasurement, [](W& w, int) { w.MeasureGroup->Measurement(); }},
      {CmDescription, CmDescription, [](W& w, int) { w.MeasureGroup->Description(); }},
      {CmUndoCorrection, CmUndoCorrection, [](W& w, int) { w.GraphGroup->UndoCorrection(); }},
      {CmMarkEvent, CmMarkEvent, [](W& w, int) { w.MarkGroup->MarkEvent(); }},
      // Range
      {CmXAxis, CmXAxis, [](W& w, int) { w.GraphGroup->XAxis(); }},
      {CmYAxis, CmYAxis, [](W& w, int) { w.GraphGroup->YAxis(); }},
      {CmDamping, CmDamping, [](W& w, int) { w.OptionGroup->Damping(); }},
      {CmPeriod, CmPeriod, [](W& w, int) { w.OptionGroup->Period(); }},
      {CmVessel, CmVessel, [](W& w, int) { w.OptionGroup->Vessel(); }},
      // Options
      {CmElectrodes2, CmElectrodes4, [](W& w, int c) { w.OptionGroup->Electrodes(c); }},
      {CmWaitForMembrane, CmStopAtMaxTime, [](W& w, int c) { w.OptionGroup->ToggleSwitch(c); }},
      {CmSlopeAnalysis, CmSlopeAnalysis, [](W& w, int) { w.OptionGroup->SlopeAnalysis(); }},
      {CmRemoteView, CmRemoteView, [](W& w, int) { w.Remote->RemoteViewDialog(); }},
      // Methods
      {CmInsertMethod, CmInsertMethod, [](W& w, int) { w.FileGroup->InsertMethod(); }},
      {CmDeleteMethod, CmDeleteMethod, [](W& w, int) { w.FileGroup->DeleteMethod(); }},
      {CmMethodFirst, CmMethodLast, [](W& w, int c) { w.FileGroup->ChooseMethod(c); }},
      // Setup
      {CmCalibration, CmCalibration, [](W& w, int) { w.CalibrationGroup->Calibration(); }},
      {CmAutoZero, CmAutoZero, [](W& w, int) { w.OptionGroup->AutoZero(); }},
      {CmGraphSetup, CmGraphSetup, [](W& w, int) { w.GraphGroup->GraphSetup(); }},
      {CmMembrane, CmMembrane, [](W& w, int) { w.MembraneGroup->Membrane(); }},
      // Help
      {CmHelpIndex, CmHelpIndex, [](W& w, int) { w.HelpGroup->HelpIndex(); }},
      {CmModuleInfo, CmModuleInfo, [](W& w, int) { w.HelpGroup->ModuleInfo(); }},
      {CmAbout, CmAbout, [](W& w, int) { w.HelpGroup->About(); }},
  };
  // The span only refers to the rows and does not hold them. Table is static, so the span, and the
  // row pointers taken from it, stay valid after the return.
  return Table;
}

// Goes through the rows from the top and stops at the first match: if two ranges overlapped, the
// later row would never be reached for the shared numbers. The search does not depend on the rows
// being sorted.
const TMainWindow::CommandBinding* TMainWindow::FindCommand(int command) {
  // Taken by reference, because the address of the row is returned: the address of a copy would
  // dangle.
  for (const CommandBinding& binding : CommandTable()) {
    // Both ends belong to the range: CmMethodFirst and CmMethodLast both find the ChooseMethod
    // row, and a row with First equal to Last matches just that number.
    if (command >= binding.First && command <= binding.Last) return &binding;
  }
  // Null means that no row covers the number, so the result has to be tested before its function
  // is called.
  return nullptr;
}
