#pragma once
// A dialog in its folder's ui/ sub-folder may use the base UI library and the core.
#include "files/window_note.h"
#include "ui/edit_dialog.h"
