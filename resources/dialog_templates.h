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

// "TIME_AXIS" and "CAPACITANCE_AXIS", the limits of one axis: maximum (102) and minimum
// (101), in that focus order, with OK (1, the default button) and Cancel (2).
extern const DialogTemplate TimeAxisTemplate;
extern const DialogTemplate CapacitanceAxisTemplate;

// The control with that id, or nullptr.
const DialogControl* FindControl(const DialogTemplate& dialog, int id);
