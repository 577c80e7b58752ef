// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "resources/menu_resource.h"

#include "resources/command_ids.h"

namespace {

// Holds the rows of the main menu as constant tables and finds a row's text by its command number.
// Each pop-up in MENU_1 holds only a span over one of these arrays, so they must keep static
// storage for as long as the menu is read. The four single items further down stay outside MENU_1,
// and MenuResourceText does not search them.
constexpr MenuItemResource Separator{MenuSeparator, ""};

constexpr MenuItemResource FileItems[] = {
    {CmNew, "&New"},
    {CmOpen, "&Open           F2"},
    {CmSave, "&Save           F3"},
    {CmSaveAs, "Sa&ve as..."},
    Separator,
    {CmPageSetup, "Page set&up"},
    {CmPrint, "&Print            F5"},
    Separator,
    {CmConfigWrite, "&Config write"},
    Separator,
    {CmExit, "E&xit"},
};

constexpr MenuItemResource WorkItems[] = {
    {CmRun, "&Run                  R"},
    {CmPause, "&Pause              P"},
    {CmStop, "&Stop                 S"},
    {CmContinue, "&Continue           C"},
    Separator,
    {CmMeasurement, "&Measurement"},
    {CmDescription, "&Description"},
};

// The single space inside "&X axis" belongs to the label; only the longer run of spaces sets off
// the key X. Cutting that run to one space would turn the key into part of the label.
constexpr MenuItemResource RangeItems[] = {
    {CmXAxis, "&X axis              X"},
    {CmYAxis, "&Y axis              Y"},
    Separator,
    {CmDamping, "&Damping"},
    {CmPeriod, "&Measurement period"},
    Separator,
    {CmVessel, "&Vessel capacitance"},
};

constexpr MenuItemResource OptionItems[] = {
    {CmElectrodes2, "&2 electrodes"},
    {CmElectrodes3, "&3 electrodes"},
    {CmElectrodes4, "&4 electrodes"},
    Separator,
    {CmWaitForMembrane, "&Waiting for membrane"},
    {CmStopOnBreak, "&Stop if membrane break"},
    {CmBeginBeep, "&Begin beep"},
    {CmEndBeep, "&End beep"},
    {CmStopAtMaxTime, "Stop if &max time"},
    Separator,
    {CmSlopeAnalysis, "S&lope analysis"},
};

// The one method entry of the resource; window setup adds the others above it.
constexpr MenuItemResource MethodItems[] = {
    {CmInsertMethod, "&Insert method"},
    {CmDeleteMethod, "&Delete method"},
    Separator,
    {CmMethodLast, "Item"},
};

constexpr MenuItemResource SetupItems[] = {
    {CmCalibration, "&Capacitance calibration"},
    {CmAutoZero, "&Auto zero correction"},
    Separator,
    {CmGraphSetup, "&Graph setup"},
};

constexpr MenuItemResource HelpItems[] = {
    {CmHelpIndex, "&Help index       F1"},
    {CmModuleInfo, "&Module info"},
    {CmAbout, "&About..."},
};

}  // namespace

// MenuPopupCount must match the rows here: an extra row does not compile, while a missing one
// leaves a last pop-up with a null Title and no items.
const std::array<MenuPopupResource, MenuPopupCount> MENU_1 = {{
    {"&File", FileItems},
    {"&Work", WorkItems},
    {"&Range", RangeItems},
    {"&Options", OptionItems},
    {"&Methods", MethodItems},
    {"&Setup", SetupItems},
    {"&Help", HelpItems},
}};

const MenuItemResource UndoCorrectionItem{CmUndoCorrection, "&Undo correction      Ctrl+Z"};
const MenuItemResource MarkEventItem{CmMarkEvent, "Mark &event...          E"};
const MenuItemResource MembraneItem{CmMembrane, "&Membrane..."};
const MenuItemResource RemoteViewItem{CmRemoteView, "Remote &view..."};

const char* MenuResourceText(int command) {
  // Separators carry this same number, so without the check the search could stop at one and
  // return "" instead of nullptr.
  if (command == MenuSeparator) return nullptr;
  for (const MenuPopupResource& popup : MENU_1) {
    for (const MenuItemResource& item : popup.Items) {
      // The first match in menu order wins. The text comes back with its padding and key, so
      // CmOpen gives "&Open           F2".
      if (item.Command == command) return item.Text;
    }
  }
  return nullptr;
}
