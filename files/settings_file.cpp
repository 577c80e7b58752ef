#include "files/settings_file.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "records/record_bytes.h"

namespace {

void UseDefaults(SettingsReadResult& r) {
  r.Config = DefaultConfigRecord();
  r.Method = DefaultMethodRecord();
  r.Options = DefaultOptionsRecord();
}

}  // namespace

SettingsReadResult ReadSettings(const std::filesystem::path& directory) {
  SettingsReadResult r;
  UseDefaults(r);
  const std::filesystem::path path = directory / SettingsFileName;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    r.Result = SettingsReadResult::Outcome::Missing;
    return r;
  }
  r.Result = SettingsReadResult::Outcome::Unusable;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.Problem = "the file cannot be opened";
    return r;
  }
  std::vector<std::uint8_t> bytes(sizeof(ConfigRecord));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != bytes.size()) {
    r.Problem = "the file is shorter than " + std::to_string(sizeof(ConfigRecord)) + " bytes";
    return r;
  }
  ConfigRecord config;
  RecordFromBytes(std::span<const std::uint8_t>(bytes), config);
  if (config.MethodCount > MaxMethods - 1) {
    r.Problem = "it holds an invalid number of methods";
    return r;
  }
  if (config.MethodIndex > config.MethodCount) {
    r.Problem = "its current method is out of range";
    return r;
  }
  r.Result = SettingsReadResult::Outcome::Loaded;
  r.Config = config;
  r.Method = config.StoredMethods[config.MethodIndex];
  r.Options = config.StoredOptions;
  return r;
}
