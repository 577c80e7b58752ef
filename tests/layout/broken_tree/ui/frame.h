#pragma once
// The base UI library reaching up into a subsystem's dialog: the checker must name it.
#include "files/ui/note_dialog.h"
