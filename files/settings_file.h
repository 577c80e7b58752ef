// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The settings file "tavrine.ini": exactly one 7781-byte ConfigRecord, read at start-up
// from the current directory and written only by Config write into the start-up
// directory.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "files/file_result.h"
#include "files/settings_values.h"
#include "records/config_record.h"

inline constexpr const char* SettingsFileName = "tavrine.ini";

struct SettingsReadResult {
  enum class Outcome {
    Missing,   // no file: first start, defaults
    Loaded,    // the file was read
    Unusable,  // the file exists but was not used (defaults); Problem says why
  };
  Outcome Result = Outcome::Missing;
  std::string Problem;  // for Unusable: what is wrong, for the user's message
  // For Loaded: the fields whose values were out of range and now hold their defaults
  // (settings_values.h); empty for a sound file, whose bytes are then used exactly.
  std::vector<ReplacedField> Replaced;
  ConfigRecord Config;
  MethodRecord Method;         // copy of StoredMethods[MethodIndex]
  OptionsRecord Options;       // copy of StoredOptions
  std::filesystem::path File;  // the file that was looked for
};

// Reads "tavrine.ini" from `directory`. A file that cannot be read whole, or whose
// MethodCount exceeds 9 or MethodIndex exceeds MethodCount, gives the defaults and
// Outcome::Unusable. Only the first 7781 bytes of a longer file are read. In a file that
// is used, values out of range are replaced by their defaults (in Config, and so in Method
// and Options) and listed in Replaced; every other byte is kept as read.
SettingsReadResult ReadSettings(const std::filesystem::path& directory);

// The same from the bytes of a file (at least its first 7781 bytes); never Missing.
SettingsReadResult ParseSettingsBytes(std::span<const std::uint8_t> bytes);

// Config write's change in memory: the current method goes into the checked slot
// (StoredMethods[MethodIndex]) and the current options into StoredOptions. False (nothing
// changed) when MethodIndex is not a slot in use.
bool StoreCurrentSettings(ConfigRecord& config, const MethodRecord& method,
                          const OptionsRecord& options);

// Writes the 7781 bytes of `config` to "tavrine.ini" in `directory` through the safe
// writer, replacing the old file; on failure (CannotWrite with the reason) the old file
// is unchanged. Blocks until the data is on the disk.
FileResult WriteSettings(const std::filesystem::path& directory, const ConfigRecord& config);
