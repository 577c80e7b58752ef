// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The settings file reader on arbitrary bytes: a record it accepts must keep the current
// method inside the slots in use, differ from the file only in the fields it names as
// replaced (which then hold their defaults), need no further replacement when read again,
// give a menu entry per method, and survive inserting and deleting methods.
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
    if (r.Problem.empty() || !r.Replaced.empty()) std::abort();
    return 0;
  }
  const ConfigRecord& c = r.Config;
  if (c.MethodCount > 9 || c.MethodIndex > c.MethodCount) std::abort();

  const auto image = RecordBytes(c);
  const auto defaults = RecordBytes(DefaultConfigRecord());
  std::size_t compared = 0;  // the fields come in the order of their bytes, apart
  for (const ReplacedField& field : r.Replaced) {
    if (field.Offset < compared || field.Size == 0 || field.Offset + field.Size > image.size())
      std::abort();
    if (std::memcmp(image.data() + compared, data + compared, field.Offset - compared) != 0)
      std::abort();
    if (std::memcmp(image.data() + field.Offset, defaults.data() + field.Offset, field.Size) != 0)
      std::abort();
    compared = field.Offset + field.Size;
  }
  if (std::memcmp(image.data() + compared, data + compared, image.size() - compared) != 0)
    std::abort();
  if (RecordBytes(r.Method) != RecordBytes(c.StoredMethods[c.MethodIndex])) std::abort();
  if (RecordBytes(r.Options) != RecordBytes(c.StoredOptions)) std::abort();
  if (!r.Replaced.empty() && ReplacedFieldsText(c, r.Replaced).empty()) std::abort();

  // What was replaced is sound: the same bytes read again need nothing more.
  const SettingsReadResult again = ParseSettingsBytes(std::span<const std::uint8_t>(image));
  if (again.Result != SettingsReadResult::Outcome::Loaded || !again.Replaced.empty()) std::abort();

  const std::vector<MethodMenuEntry> menu = MethodMenuEntries(c);
  if (menu.size() != static_cast<std::size_t>(c.MethodCount) + 1) std::abort();
  // Insert and delete on whatever the file held must stay inside the ten slots.
  ConfigRecord edited = r.Config;
  InsertMethodSlot(edited, r.Method, "fuzz");
  DeleteMethodSlot(edited, size % 11);
  if (edited.MethodCount > 9 || edited.MethodIndex > edited.MethodCount) std::abort();
  return 0;
}
