#pragma once
// The base UI library may use its own headers and the core.
#include "graph/canvas.h"
#include "resources/message_table.h"
#include "ui/ansi_text.h"
