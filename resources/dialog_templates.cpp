// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "resources/dialog_templates.h"

namespace {

using K = ControlKind;
// Defines the dialogs as constant tables: one array of controls per dialog, and a DialogTemplate
// that adds name, caption, place and size and views the array through a span. FindControl searches
// that span by id. The arrays have static storage, so the spans and the pointers FindControl
// returns stay valid while the program runs. Ids repeat between dialogs, so an id means something
// only together with its template. Moving a row changes the keyboard focus order.
constexpr int None = NoControlId;

// The parameter fields take at most 20 characters each.
constexpr int ParameterLimit = 20;

// The buttons come first, so the focus order starts at OK, and the edits follow in id order. Both
// buttons are plain push buttons, so neither takes Enter from wherever the focus is. Each label
// ends one unit before its field: 20 + 48 = 68 for a field at 69, so moving a field means resizing
// its label. The 0 in the label rows fills Limit, since the initialisers are positional and Buddy
// comes after it.
constexpr DialogControl ParametersControls[] = {
    {K::PushButton, OkId, "&OK", 136, 86, 53, 13},
    {K::PushButton, CancelId, "&Cancel", 136, 104, 53, 14},
    {K::Edit, ParametersTimeMinId, nullptr, 69, 9, 44, 12, ParameterLimit},
    {K::Edit, ParametersTimeMaxId, nullptr, 69, 22, 44, 12, ParameterLimit},
    {K::Edit, ParametersCapacitanceMinId, nullptr, 69, 35, 44, 12, ParameterLimit},
    {K::Edit, ParametersCapacitanceMaxId, nullptr, 69, 48, 44, 12, ParameterLimit},
    {K::Edit, ParametersDampingId, nullptr, 76, 68, 37, 12, ParameterLimit},
    {K::Edit, ParametersPeriodId, nullptr, 76, 81, 37, 12, ParameterLimit},
    {K::Edit, ParametersElectrodesId, nullptr, 76, 94, 37, 12, ParameterLimit},
    {K::Edit, ParametersVesselId, nullptr, 76, 107, 37, 12, ParameterLimit},
    {K::Edit, ParametersWaitingId, nullptr, 184, 9, 19, 12, ParameterLimit},
    {K::Edit, ParametersStopIfBreakId, nullptr, 184, 22, 19, 12, ParameterLimit},
    {K::Edit, ParametersBeginBeepId, nullptr, 184, 35, 19, 12, ParameterLimit},
    {K::Edit, ParametersEndBeepId, nullptr, 184, 48, 19, 12, ParameterLimit},
    {K::Edit, ParametersStopIfMaxTimeId, nullptr, 184, 61, 19, 12, ParameterLimit},
    {K::Frame, None, nullptr, 16, 6, 99, 57},
    {K::Frame, None, nullptr, 16, 65, 99, 56},
    {K::Frame, None, nullptr, 119, 6, 87, 70},
    // Labels reach up to their field.
    {K::Label, None, "Time min:", 20, 11, 48, 8, 0, ParametersTimeMinId},
    {K::Label, None, "Time max:", 20, 24, 48, 8, 0, ParametersTimeMaxId},
    {K::Label, None, "Capacit min:", 20, 37, 48, 8, 0, ParametersCapacitanceMinId},
    {K::Label, None, "Capacit max:", 20, 50, 48, 8, 0, ParametersCapacitanceMaxId},
    {K::Label, None, "Damping [%]:", 20, 70, 55, 8, 0, ParametersDampingId},
    {K::Label, None, "Period [s]:", 20, 83, 55, 8, 0, ParametersPeriodId},
    {K::Label, None, "Electrodes:", 20, 96, 55, 8, 0, ParametersElectrodesId},
    {K::Label, None, "Vessel [pF]:", 20, 109, 55, 8, 0, ParametersVesselId},
    {K::Label, None, "Waiting:", 125, 12, 58, 8, 0, ParametersWaitingId},
    {K::Label, None, "Stop if break:", 124, 24, 59, 8, 0, ParametersStopIfBreakId},
    {K::Label, None, "Begin beep:", 124, 37, 59, 8, 0, ParametersBeginBeepId},
    {K::Label, None, "End beep:", 124, 50, 59, 8, 0, ParametersEndBeepId},
    {K::Label, None, "Stop if max time:", 124, 63, 59, 8, 0, ParametersStopIfMaxTimeId},
};

// Row order differs from id order on purpose of focus: Name, Operator and the six lines come
// before Date and Time, although those two have the lowest ids and stand at the top. The edits
// give no Limit, so it stays 0. The lines are 13 units apart, from 45 to 110.
constexpr DialogControl DescriptionControls[] = {
    {K::DefaultButton, OkId, "&OK", 79, 128, 45, 14},
    {K::Edit, DescriptionNameId, nullptr, 42, 19, 135, 12},
    {K::Edit, DescriptionOperatorId, nullptr, 42, 32, 135, 12},
    {K::Edit, DescriptionLine1Id, nullptr, 3, 45, 174, 12},
    {K::Edit, DescriptionLine2Id, nullptr, 3, 58, 174, 12},
    {K::Edit, DescriptionLine3Id, nullptr, 3, 71, 174, 12},
    {K::Edit, DescriptionLine4Id, nullptr, 3, 84, 174, 12},
    {K::Edit, DescriptionLine5Id, nullptr, 3, 97, 174, 12},
    {K::Edit, DescriptionLine6Id, nullptr, 3, 110, 174, 12},
    {K::Edit, DescriptionDateId, nullptr, 42, 6, 52, 12},
    {K::Edit, DescriptionTimeId, nullptr, 125, 6, 52, 12},
    {K::PushButton, CancelId, "&Cancel", 132, 128, 45, 14},
    {K::Label, None, "Date:", 6, 8, 35, 8, 0, DescriptionDateId},
    {K::Label, None, "Time:", 103, 8, 21, 8, 0, DescriptionTimeId},
    {K::Label, None, "Name:", 6, 21, 35, 8, 0, DescriptionNameId},
    {K::Label, None, "Operator:", 6, 34, 35, 8, 0, DescriptionOperatorId},
};

// The zero offset and the gain are read up to 19 characters, the real capacitance up to 20.
constexpr DialogControl CalibrationControls[] = {
    {K::Label, None, "Zero", 8, 10, 30, 8, 0, CalibrationZeroId},
    {K::Edit, CalibrationZeroId, nullptr, 40, 8, 64, 12, 19},
    {K::Label, None, "Cal", 8, 26, 30, 8, 0, CalibrationGainId},
    {K::Edit, CalibrationGainId, nullptr, 40, 24, 64, 12, 19},
    {K::CenteredLabel, CalibrationProgressId, "", 8, 42, 184, 8},
    {K::AutoRadioButton, CalibrationZeroModeId, "Zero", 112, 8, 34, 12},
    {K::AutoRadioButton, CalibrationRangeModeId, "Range", 112, 24, 34, 12},
    {K::Label, None, "Real capacitance", 8, 60, 66, 8, 0, CalibrationCapacitanceId},
    {K::Edit, CalibrationCapacitanceId, nullptr, 76, 58, 44, 12, 20},
    {K::Label, None, "[nF]", 124, 60, 20, 8},
    {K::Label, None, "Range", 8, 78, 66, 8, 0, CalibrationRangeListId},
    {K::DropDownList, CalibrationRangeListId, "65 nF", 76, 76, 44, 40},
    {K::DefaultButton, CalibrationExecuteId, "&Execute", 150, 8, 44, 14},
    {K::PushButton, CalibrationHelpId, "&Help", 150, 26, 44, 14},
    {K::PushButton, CancelId, "&Cancel", 150, 58, 44, 14},
    {K::PushButton, OkId, "&OK", 150, 76, 44, 14},
};

// The four mark types are RadioButton, not AutoRadioButton, so the dialog has to check the chosen
// one and clear the others itself.
constexpr DialogControl GraphSetupControls[] = {
    {K::GroupBox, GraphSetupMarkTypeId, "Mark type", 5, 7, 54, 62},
    {K::RadioButton, GraphSetupNoMarksId, "none", 12, 21, 28, 12},
    {K::RadioButton, GraphSetupDotsId, "dots", 12, 32, 25, 12},
    {K::RadioButton, GraphSetupDashLineId, "dash line", 12, 43, 41, 12},
    {K::RadioButton, GraphSetupSolidLineId, "solid line", 12, 54, 42, 12},
    {K::Frame, None, nullptr, 5, 76, 54, 32},
    {K::Label, None, "Axis partition", 10, 79, 46, 8, 0, GraphSetupPartitionId},
    {K::Edit, GraphSetupPartitionId, nullptr, 17, 91, 30, 12, 20},
    {K::GroupBox, GraphSetupColorsId, "Colors", 62, 7, 113, 62},
    {K::PushButton, GraphSetupLineColorId, "&Line", 123, 16, 46, 14},
    {K::PushButton, GraphSetupMarkColorId, "&Mark", 123, 33, 46, 14},
    {K::PushButton, GraphSetupBackgroundId, "&Background", 123, 50, 46, 14},
    {K::PushButton, CancelId, "&Cancel", 85, 84, 38, 14},
    {K::DefaultButton, OkId, "&OK", 132, 84, 38, 14},
};

// The axis texts are 20 characters at most. The maximum field comes first in the focus order.
constexpr int AxisTextLimit = 20;

// The maximum is listed first but drawn below the minimum (44 against 31). The two heading labels
// have no buddy, as they belong to both fields.
constexpr DialogControl TimeAxisControls[] = {
    {K::Edit, AxisMaxId, nullptr, 25, 44, 39, 12, AxisTextLimit},
    {K::Edit, AxisMinId, nullptr, 25, 31, 39, 12, AxisTextLimit},
    {K::Label, None, "Time", 27, 7, 30, 8},
    {K::Label, None, "[ms,s,min,h]", 15, 16, 56, 8},
    {K::Label, None, "min", 7, 33, 17, 8, 0, AxisMinId},
    {K::Label, None, "max", 6, 46, 18, 8, 0, AxisMaxId},
    {K::DefaultButton, OkId, "&OK", 75, 7, 34, 14},
    {K::PushButton, CancelId, "&Cancel", 75, 24, 34, 14},
};

// Same kinds, ids and order as TimeAxisControls, with other texts and places, so code that
// addresses the fields by AxisMinId and AxisMaxId works with either template. Keep the two tables
// parallel when adding a row.
constexpr DialogControl CapacitanceAxisControls[] = {
    {K::Edit, AxisMaxId, nullptr, 26, 47, 35, 12, AxisTextLimit},
    {K::Edit, AxisMinId, nullptr, 26, 34, 35, 12, AxisTextLimit},
    {K::Label, None, "Capacitance", 17, 8, 54, 8},
    {K::Label, None, "[pF,nF,uF]", 21, 18, 48, 8},
    {K::Label, None, "min", 10, 36, 15, 8, 0, AxisMinId},
    {K::Label, None, "max", 9, 49, 16, 8, 0, AxisMaxId},
    {K::DefaultButton, OkId, "&OK", 74, 10, 33, 14},
    {K::PushButton, CancelId, "&Cancel", 74, 27, 33, 14},
};

// The text colour's button stands between the font and the line colour buttons, which
// move up for it: the font dialog of the toolkit has no colour of its own.
constexpr DialogControl PageSetupControls[] = {
    {K::Label, None, "Size of frame [cm]:", 9, 8, 61, 8},
    {K::Label, None, "width", 11, 21, 18, 8, 0, PageSetupWidthId},
    {K::Edit, PageSetupWidthId, nullptr, 39, 19, 24, 12},
    {K::Label, None, "height", 10, 34, 21, 8, 0, PageSetupHeightId},
    {K::Edit, PageSetupHeightId, nullptr, 39, 32, 24, 12},
    {K::Label, None, "Margins [cm]:", 10, 55, 45, 8},
    {K::Label, None, "left", 11, 70, 14, 8, 0, PageSetupLeftId},
    {K::Edit, PageSetupLeftId, nullptr, 39, 67, 24, 12},
    {K::Label, None, "top", 11, 82, 13, 8, 0, PageSetupTopId},
    {K::Edit, PageSetupTopId, nullptr, 39, 80, 24, 12},
    {K::PushButton, PageSetupFontId, "&Select font", 83, 8, 47, 14},
    {K::PushButton, PageSetupTextColorId, "&Text color", 83, 25, 47, 14},
    {K::PushButton, PageSetupLineColorId, "&Line color", 83, 42, 47, 14},
    {K::DefaultButton, OkId, "&OK", 83, 63, 47, 14},
    {K::PushButton, CancelId, "&Cancel", 83, 81, 47, 14},
    {K::Frame, None, nullptr, 6, 6, 67, 43},
    {K::Frame, None, nullptr, 6, 53, 67, 42},
};

}  // namespace

// The array converts to a span that takes its length, so a new row needs no count here. The size
// must still hold the controls: the lowest frame ends at 65 + 56 = 121 of 128 units.
const DialogTemplate ParametersTemplate{"PARAMETERS", "Measuring parameters", 13, 18, 210,
                                        128,          ParametersControls};
// The buttons end at 128 + 14 = 142 of 148 units; another description line would need them moved
// and the height raised.
const DialogTemplate DescriptionTemplate{
    "DESCRIPTION_0", "Measurement description", 11, 27, 181, 148, DescriptionControls};
// Execute is the default button, so Enter in an edit field starts it instead of closing the dialog
// with OK. The two mode buttons are AutoRadioButton and clear each other. The progress line has an
// id, unlike a plain caption, so that the dialog can address it.
const DialogTemplate CalibrationTemplate{
    "CALIBR_CAPACITANCE", "Capacitance calibration", 20, 20, 200, 98, CalibrationControls};
// OK is the last row and so last in the focus order, yet as the default button it still answers
// Enter from the fields.
const DialogTemplate GraphSetupTemplate{"GRAPH_SETUP", "Graph setup",     7, 20, 180,
                                        114,           GraphSetupControls};

// At 2 pixels per unit this is 238 by 128 pixels.
const DialogTemplate TimeAxisTemplate{"TIME_AXIS", "Time axis", 18, 18, 119, 64, TimeAxisControls};
// Four units taller than the time axis dialog, because its fields sit three units lower.
const DialogTemplate CapacitanceAxisTemplate{
    "CAPACITANCE_AXIS", "Capacitance axis", 18, 18, 117, 68, CapacitanceAxisControls};
// The focus runs through width, height, left and top before the buttons. Text colour comes before
// line colour although its id is higher: the rows, not the ids, set the order.
const DialogTemplate PageSetupTemplate{"PAGE_SETUP", "Page setup",     17, 23, 137,
                                       101,          PageSetupControls};

// A linear search that returns the first match, so ids other than NoControlId must be unique
// within a template. Id 101 gives the time minimum in ParametersTemplate but the date in
// DescriptionTemplate.
const DialogControl* FindControl(const DialogTemplate& dialog, int id) {
  // Many frames and labels carry NoControlId; without this test the search would return the first
  // of them. It also lets a caller pass a control's Buddy unchecked.
  if (id == NoControlId) return nullptr;
  for (const DialogControl& c : dialog.Controls) {
    // The loop variable must stay a reference: the address of a copy would dangle after the
    // return.
    if (c.Id == id) return &c;
  }
  // Reached for an id that belongs to another template, such as 113 in TimeAxisTemplate, so test
  // the result before using it.
  return nullptr;
}
