#include "app/option_commands.h"

#include "app/main_window.h"

// The damping dialog for the current method.
void TOptionCommands::Damping() {}

// The measurement period dialog; restarts the timer while recording.
void TOptionCommands::Period() {}

// The vessel capacitance dialog.
void TOptionCommands::Vessel() {}

// Sets the electrode configuration, its check mark, and the converter unless stopped.
void TOptionCommands::Electrodes(int) {}

// Flips one switch of the measuring sequence and its check mark.
void TOptionCommands::ToggleSwitch(int) {}

// Flips the slope analysis switch and its check mark.
void TOptionCommands::SlopeAnalysis() {}

// The automatic zero correction dialog.
void TOptionCommands::AutoZero() {}
