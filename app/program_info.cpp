/*
 * Supplies the version as a string literal, which callers never free.
 */
#include "app/program_info.h"

const char* ProgramVersion() { return "0.1.0"; }
