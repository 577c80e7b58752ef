#pragma once
// Includes that only look alike are allowed.
#include "units/guide.h"
#include "build/app.h"
