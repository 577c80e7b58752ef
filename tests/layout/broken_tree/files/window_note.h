#pragma once
// A core header that reaches up into the window: the checker must name it.
#include "app/prompts.h"
