#pragma once
// A dialog in its folder's ui/ sub-folder may use the window's dialog frame.
#include "app/edit_dialog.h"
