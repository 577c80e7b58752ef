#include "app/graph_commands.h"

// The time axis dialog.
void TGraphCommands::XAxis() {}

// The capacitance axis dialog.
void TGraphCommands::YAxis() {}

// The graph setup dialog: colours, mark lines, partition; remakes the data pen.
void TGraphCommands::GraphSetup() {}

// Picks the nearest point; Shift corrects it, Ctrl starts the slope analysis.
void TGraphCommands::LeftButtonDown(const MouseInput&) {}

// Opens an axis dialog from its strip, or undoes the zoom.
void TGraphCommands::LeftButtonDoubleClick(const MouseInput&) {}

// Starts the zoom rectangle.
void TGraphCommands::RightButtonDown(const MouseInput&) {}

// Follows the zoom rectangle.
void TGraphCommands::MouseMove(const MouseInput&) {}

// Zooms into the rectangle.
void TGraphCommands::RightButtonUp(const MouseInput&) {}
