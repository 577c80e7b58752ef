#pragma once
// The settings file "tavrine.ini": exactly one 7781-byte ConfigRecord.

#include <filesystem>
#include <string>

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
  ConfigRecord Config;
  MethodRecord Method;  // copy of StoredMethods[MethodIndex]
  OptionsRecord Options;  // copy of StoredOptions
};

// Reads "tavrine.ini" from `directory`. A file that cannot be read whole, or whose
// MethodCount exceeds 9 or MethodIndex exceeds MethodCount, gives the defaults and
// Outcome::Unusable.
SettingsReadResult ReadSettings(const std::filesystem::path& directory);
