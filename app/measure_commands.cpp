#include "app/measure_commands.h"

// The measuring parameters dialog: axis texts, damping, period, electrodes.
void TMeasureCommands::Measurement() {}

// The description dialog: the ten header texts of the method.
void TMeasureCommands::Description() {}
