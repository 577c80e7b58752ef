#pragma once
// Name and version of the program, as shown by --version and the About box.

inline constexpr const char* ProgramName = "Kestrom";
const char* ProgramVersion();
