#pragma once
// A dialog that reaches up into the window: the checker must name it.
#include "app/template_dialog.h"
