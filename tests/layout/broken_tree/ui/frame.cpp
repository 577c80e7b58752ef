// The base UI library reaching up into the window: the checker must name it.
#include "app/main_window.h"
