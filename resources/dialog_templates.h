// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The dialog templates: caption, place and size of each dialog and its controls in template
// order, which is also the keyboard focus order. Places are dialog units from the top left
// of the owner's client area (the dialog) or of the dialog's client area (its controls); the
// user interface lays them out at 2 pixels per unit, the standard dialog font's measure.
// Plain data: no toolkit types.

#include <span>

enum class ControlKind {
  PushButton,       // a push button; Enter presses it while it has the focus
  DefaultButton,    // the push button Enter presses wherever the focus is
  Edit,             // a single-line edit field
  Label,            // static text, left-aligned
  CenteredLabel,    // static text, centred
  Frame,            // a frame without text
  GroupBox,         // a frame with a title
  RadioButton,      // a radio button the dialog checks itself
  AutoRadioButton,  // a radio button that checks itself and clears the others of its dialog
  DropDownList,     // a list that drops down; Text holds its entries, one per line
};

// The id of a control nobody addresses (most static texts and frames).
inline constexpr int NoControlId = -1;

// The ids of the controls, template by template: the templates below are built from them,
// and the dialogs address their controls by them. OK and Cancel are 1 and 2 in every
// template that has them.
inline constexpr int OkId = 1;
inline constexpr int CancelId = 2;

// "PARAMETERS": the thirteen fields, in id order.
inline constexpr int ParametersTimeMinId = 101;
inline constexpr int ParametersTimeMaxId = 102;
inline constexpr int ParametersCapacitanceMinId = 103;
inline constexpr int ParametersCapacitanceMaxId = 104;
inline constexpr int ParametersDampingId = 105;
inline constexpr int ParametersPeriodId = 106;
inline constexpr int ParametersElectrodesId = 107;
inline constexpr int ParametersVesselId = 108;
inline constexpr int ParametersWaitingId = 109;
inline constexpr int ParametersStopIfBreakId = 110;
inline constexpr int ParametersBeginBeepId = 111;
inline constexpr int ParametersEndBeepId = 112;
inline constexpr int ParametersStopIfMaxTimeId = 113;

// "DESCRIPTION_0": the ten header texts, in id order; the six lines of the description
// have no label.
inline constexpr int DescriptionDateId = 101;
inline constexpr int DescriptionTimeId = 102;
inline constexpr int DescriptionNameId = 103;
inline constexpr int DescriptionOperatorId = 104;
inline constexpr int DescriptionLine1Id = 105;
inline constexpr int DescriptionLine2Id = 106;
inline constexpr int DescriptionLine3Id = 107;
inline constexpr int DescriptionLine4Id = 108;
inline constexpr int DescriptionLine5Id = 109;
inline constexpr int DescriptionLine6Id = 110;

// "CALIBR_CAPACITANCE".
inline constexpr int CalibrationZeroModeId = 101;     // radio "Zero"
inline constexpr int CalibrationRangeModeId = 102;    // radio "Range"
inline constexpr int CalibrationCapacitanceId = 103;  // edit: the real capacitance, nF
inline constexpr int CalibrationExecuteId = 104;      // the default button
inline constexpr int CalibrationHelpId = 105;
inline constexpr int CalibrationRangeListId = 106;  // the converter range, shown only
inline constexpr int CalibrationProgressId = 107;   // the progress line
inline constexpr int CalibrationZeroId = 108;       // edit: the zero offset
inline constexpr int CalibrationGainId = 109;       // edit: the gain

// "GRAPH_SETUP".
inline constexpr int GraphSetupPartitionId = 101;  // edit: the axis partition
inline constexpr int GraphSetupMarkTypeId = 102;   // the group of the four mark types
inline constexpr int GraphSetupNoMarksId = 103;    // radio "none"
inline constexpr int GraphSetupDotsId = 104;       // radio "dots"
inline constexpr int GraphSetupDashLineId = 105;   // radio "dash line"
inline constexpr int GraphSetupSolidLineId = 106;  // radio "solid line"
inline constexpr int GraphSetupLineColorId = 107;
inline constexpr int GraphSetupMarkColorId = 108;
inline constexpr int GraphSetupBackgroundId = 109;
inline constexpr int GraphSetupColorsId = 110;  // the group of the three colour buttons

// "PAGE_SETUP": the frame's size and the margins in centimetres, then the buttons.
inline constexpr int PageSetupWidthId = 101;
inline constexpr int PageSetupHeightId = 102;
inline constexpr int PageSetupLeftId = 103;
inline constexpr int PageSetupTopId = 104;
inline constexpr int PageSetupFontId = 105;
inline constexpr int PageSetupLineColorId = 106;
inline constexpr int PageSetupTextColorId = 107;

// "TIME_AXIS" and "CAPACITANCE_AXIS": the axis' limits.
inline constexpr int AxisMinId = 101;
inline constexpr int AxisMaxId = 102;

struct DialogControl {
  ControlKind Kind;
  int Id;
  const char* Text;  // caption of a button, label or group; nullptr for none
  int X;
  int Y;
  int Width;
  int Height;
  int Limit = 0;            // an edit: the most characters it takes; 0 for no limit
  int Buddy = NoControlId;  // a label: the control it names
};

struct DialogTemplate {
  const char* Name;
  const char* Caption;
  int X;
  int Y;
  int Width;
  int Height;
  std::span<const DialogControl> Controls;
};

// "PARAMETERS", the measuring parameters: axis texts, damping, period, electrodes, vessel
// and the five switches.
extern const DialogTemplate ParametersTemplate;
// "DESCRIPTION_0", the ten header texts of the method.
extern const DialogTemplate DescriptionTemplate;
// "CALIBR_CAPACITANCE", the converter's calibration.
extern const DialogTemplate CalibrationTemplate;
// "GRAPH_SETUP", mark type, axis partition and colours of the graph.
extern const DialogTemplate GraphSetupTemplate;
// "PAGE_SETUP", frame size, margins, font and colours of the printout.
extern const DialogTemplate PageSetupTemplate;

// "TIME_AXIS" and "CAPACITANCE_AXIS", the limits of one axis: maximum and minimum, in that
// focus order, with OK (the default button) and Cancel.
extern const DialogTemplate TimeAxisTemplate;
extern const DialogTemplate CapacitanceAxisTemplate;

// The control with that id, or nullptr.
const DialogControl* FindControl(const DialogTemplate& dialog, int id);
