// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/settings_file.h"

#include <vector>

#include "files/safe_file.h"
#include "files/settings_values.h"
#include "records/record_bytes.h"

namespace {

// Fills the three records only; the outcome and the problem text stay the caller's to set.
void UseDefaults(SettingsReadResult& r) {
  r.Config = DefaultConfigRecord();
  r.Method = DefaultMethodRecord();
  r.Options = DefaultOptionsRecord();
}

}  // namespace

SettingsReadResult ParseSettingsBytes(std::span<const std::uint8_t> bytes) {
  SettingsReadResult r;
  // Defaults and Unusable go in first, so each early return below only has to add its Problem. The
  // file is parsed into a separate record, and nothing of a refused file reaches the result.
  UseDefaults(r);
  r.Result = SettingsReadResult::Outcome::Unusable;
  ConfigRecord config;
  if (!RecordFromBytes(bytes, config)) {
    r.Problem = "the file is shorter than " + std::to_string(sizeof(ConfigRecord)) + " bytes";
    return r;
  }
  // MethodCount is the highest slot in use, hence the limit of MaxMethods - 1. Together with the
  // next check it keeps MethodIndex inside StoredMethods.
  if (config.MethodCount > MaxMethods - 1) {
    r.Problem = "it holds an invalid number of methods";
    return r;
  }
  if (config.MethodIndex > config.MethodCount) {
    r.Problem = "its current method is out of range";
    return r;
  }
  r.Result = SettingsReadResult::Outcome::Loaded;
  // Must precede the copies below, so that Method and Options receive the replaced values too.
  r.Replaced = ReplaceValuesOutOfRange(config);
  r.Config = config;
  r.Method = config.StoredMethods[config.MethodIndex];
  r.Options = config.StoredOptions;
  return r;
}

SettingsReadResult ReadSettings(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / SettingsFileName;
  std::vector<std::uint8_t> bytes;
  const FileResult read = ReadFileBytes(path, sizeof(ConfigRecord), bytes);
  SettingsReadResult r;
  if (read) {
    r = ParseSettingsBytes(bytes);
  } else {
    UseDefaults(r);
    if (IsMissingFile(read)) {
      r.Result = SettingsReadResult::Outcome::Missing;
    } else {
      r.Result = SettingsReadResult::Outcome::Unusable;
      r.Problem = read.Reason;
    }
  }
  // Set last, because assigning the parsed result above overwrites the whole of r.
  r.File = path;
  return r;
}

bool StoreCurrentSettings(ConfigRecord& config, const MethodRecord& method,
                          const OptionsRecord& options) {
  // Both tests come before the first assignment, so a refusal changes nothing. An index equal to
  // MethodCount passes.
  if (config.MethodCount >= MaxMethods || config.MethodIndex > config.MethodCount) return false;
  config.StoredMethods[config.MethodIndex] = method;
  config.StoredOptions = options;
  return true;
}

FileResult WriteSettings(const std::filesystem::path& directory, const ConfigRecord& config) {
  // Kept in a local because the span only refers to these bytes, which must outlive the write.
  const auto image = RecordBytes(config);
  return WriteFileSafely(directory / SettingsFileName, std::span<const std::uint8_t>(image));
}
