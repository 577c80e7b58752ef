// The settings file reader on arbitrary bytes: a record it accepts must keep the current
// method inside the slots in use, give a menu entry per method and write back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "files/method_slots.h"
#include "files/settings_file.h"
#include "records/record_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SettingsReadResult r = ParseSettingsBytes(std::span<const std::uint8_t>(data, size));
  if (r.Result != SettingsReadResult::Outcome::Loaded) {
    if (r.Problem.empty()) std::abort();
    return 0;
  }
  const ConfigRecord& c = r.Config;
  if (c.MethodCount > 9 || c.MethodIndex > c.MethodCount) std::abort();
  if (std::memcmp(RecordBytes(c).data(), data, sizeof(ConfigRecord)) != 0) std::abort();
  const std::vector<MethodMenuEntry> menu = MethodMenuEntries(c);
  if (menu.size() != static_cast<std::size_t>(c.MethodCount) + 1) std::abort();
  // Insert and delete on whatever the file held must stay inside the ten slots.
  ConfigRecord edited = r.Config;
  InsertMethodSlot(edited, r.Method, "fuzz");
  DeleteMethodSlot(edited, size % 11);
  if (edited.MethodCount > 9 || edited.MethodIndex > edited.MethodCount) std::abort();
  return 0;
}
