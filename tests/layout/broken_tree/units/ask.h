#pragma once
// A core header that uses the base UI library: the checker must name it.
#include "ui/prompts.h"
