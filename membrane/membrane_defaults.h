// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The membrane parameters a user entered last, kept per user (not in the settings file,
// whose layout is fixed): they are what a new experiment starts with, while an experiment
// opened brings the parameters it was recorded with (membrane_file.h).
//
// Layout (version 1): UTF-8, lines ended by LF, the five parameter lines of the membrane
// file (the same fields, numbers and ranges) after the first line:
//
//   Kestrom membrane defaults, version 1
//   aperture<TAB>diameter<TAB>150
//   permittivity<TAB>2.1
//   plateau window<TAB>20
//   plateau limit<TAB>1
//   rupture drop<TAB>50
//
// A file that is missing, damaged or of another version gives nothing: the program's
// defaults are used, and the next values entered replace it.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/file_result.h"
#include "membrane/membrane_parameters.h"

inline constexpr std::string_view MembraneDefaultsFirstLine =
    "Kestrom membrane defaults, version 1";

// The file in the user's configuration directory `configDirectory` ($XDG_CONFIG_HOME/Kestrom).
std::filesystem::path MembraneDefaultsFileIn(const std::filesystem::path& configDirectory);

std::string MembraneDefaultsText(const MembraneParameters& parameters);
// The parameters of a defaults file's bytes; nothing when the file is not one whole (every
// line as the membrane file's reader takes it, each parameter once).
std::optional<MembraneParameters> ParseMembraneDefaults(std::span<const std::uint8_t> bytes);

// Reads `file`; nothing when it is missing or cannot be used. Blocks while it is read.
std::optional<MembraneParameters> ReadMembraneDefaults(const std::filesystem::path& file);
// Writes `file` through the safe writer, readable by the user alone (0600), making its
// directory (0700) when it is missing. Blocks while it is written.
FileResult WriteMembraneDefaults(const std::filesystem::path& file,
                                 const MembraneParameters& parameters);
