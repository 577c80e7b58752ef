// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/settings_values.h"

#include <cstring>

#include "files/method_slots.h"
#include "records/real6.h"
#include "records/record_bytes.h"

namespace {

using Check = bool (*)(const std::uint8_t* bytes, std::size_t size);

// One checked field of a record: where it lies in the record and what it may hold.
struct TFieldRule {
  // Copied into ReplacedField::Field, so this is the text the user reads.
  std::string Name;
  // Counted from the start of the rule's own record; Apply adds the record's base, which lets one
  // list of rules serve every method slot.
  std::size_t Offset;
  std::size_t Size;
  // Returns true when the field may stay. ReplaceMethodValuesOutOfRange also compares this pointer
  // to tell texts from numbers.
  Check Sound;
};

// Looks at the field's own bytes only: an empty text passes, and a text that fills the field
// without a terminator fails.
bool HasNul(const std::uint8_t* bytes, std::size_t size) {
  return std::memchr(bytes, 0, size) != nullptr;
}

template <typename Int>
Int ReadInt(const std::uint8_t* bytes) {
  // The bytes are copied out, so a field may lie at any offset, whatever its alignment.
  LeInt<Int> value;
  std::memcpy(value.Bytes, bytes, sizeof value.Bytes);
  return value.Get();
}

bool SoundDamping(const std::uint8_t* bytes, std::size_t) {
  // Read as signed: two bytes of FF give -1, which is refused.
  const int damping = ReadInt<std::int16_t>(bytes);
  return damping >= 0 && damping <= MaxDampingPercent;
}

// The bounds as they read back once stored: a period typed as 0.05 is kept as the 6-byte
// real nearest to it, which may lie a little below 0.05.
bool SoundPeriod(const std::uint8_t* bytes, std::size_t) {
  const double period = ReadReal6(bytes);
  return period >= RoundReal6(MinPeriodSeconds) && period <= RoundReal6(MaxPeriodSeconds);
}

bool SoundElectrodes(const std::uint8_t* bytes, std::size_t) {
  return bytes[0] >= MinElectrodes && bytes[0] <= MaxElectrodes;
}

bool SoundAutoZeroPeriod(const std::uint8_t* bytes, std::size_t) {
  // There is a lower bound only: 11999 is replaced, 12000 stays, and so does anything larger.
  return ReadInt<std::int32_t>(bytes) >= MinAutoZeroPeriodMs;
}

bool SoundAxisPartition(const std::uint8_t* bytes, std::size_t) {
  const int parts = ReadInt<std::int16_t>(bytes);
  return parts >= MinAxisPartition && parts <= MaxAxisPartition;
}

bool SoundFrameSize(const std::uint8_t* bytes, std::size_t) {
  return ReadReal6(bytes) >= RoundReal6(MinFrameSizeCm);
}

// The checked fields of a MethodRecord, offsets from the start of the record.
std::vector<TFieldRule> MethodRules() {
  static const char* const first[4] = {"DateText", "TimeText", "NameText", "OperatorText"};
  // The order of the rules is the order in which Apply lists the replaced fields, so a new rule
  // belongs where its bytes lie.
  std::vector<TFieldRule> rules;
  for (int i = 0; i < HeaderTextCount; ++i) {
    // No offsetof is added: the header texts are taken to start the record and to follow one
    // another without gaps.
    const std::size_t at = static_cast<std::size_t>(i) * sizeof(HeaderText);
    // The first four texts have names of their own; the rest are numbered from 1, so i = 4 gives
    // "DescriptionText 1".
    rules.push_back({i < 4 ? first[i] : "DescriptionText " + std::to_string(i - 3), at,
                     sizeof(HeaderText), HasNul});
  }
  const std::size_t time = offsetof(MethodRecord, TimeTexts);
  const std::size_t cap = offsetof(MethodRecord, CapTexts);
  rules.push_back({"TimeMinText", time, sizeof(AxisText), HasNul});
  rules.push_back({"TimeMaxText", time + sizeof(AxisText), sizeof(AxisText), HasNul});
  rules.push_back({"CapMinText", cap, sizeof(AxisText), HasNul});
  rules.push_back({"CapMaxText", cap + sizeof(AxisText), sizeof(AxisText), HasNul});
  rules.push_back({"Damping", offsetof(MethodRecord, Damping), 2, SoundDamping});
  rules.push_back({"Period", offsetof(MethodRecord, Period), 6, SoundPeriod});
  return rules;
}

std::vector<TFieldRule> OptionsRules() {
  // The face name is nested in the font record, so its offset is the sum of two.
  const std::size_t font = offsetof(OptionsRecord, PrintFont);
  return {
      {"Electrodes", offsetof(OptionsRecord, Electrodes), 1, SoundElectrodes},
      {"AutoZeroPeriod", offsetof(OptionsRecord, AutoZeroPeriod), 4, SoundAutoZeroPeriod},
      {"AxisPartition", offsetof(OptionsRecord, AxisPartition), 2, SoundAxisPartition},
      {"LastDirectory", offsetof(OptionsRecord, LastDirectory), sizeof(TextField<68>), HasNul},
      {"FrameWidth", offsetof(OptionsRecord, FrameWidth), 6, SoundFrameSize},
      {"FrameHeight", offsetof(OptionsRecord, FrameHeight), 6, SoundFrameSize},
      {"PrintFont face name", font + offsetof(LogFontRecord, FaceName), sizeof(TextField<32>),
       HasNul},
  };
}

// Applies `rules` to the record that starts at `base` in both images.
void Apply(const std::vector<TFieldRule>& rules, std::size_t base, int slot, std::uint8_t* image,
           const std::uint8_t* defaults, std::vector<ReplacedField>& replaced) {
  for (const TFieldRule& rule : rules) {
    // One index serves both images, so they must be images of the same record type.
    const std::size_t at = base + rule.Offset;
    if (rule.Sound(image + at, rule.Size)) continue;
    // Copies this field's bytes alone; its neighbours stay as stored.
    std::memcpy(image + at, defaults + at, rule.Size);
    replaced.push_back({slot, rule.Name, at, rule.Size});
  }
}

}  // namespace

std::vector<ReplacedField> ReplaceValuesOutOfRange(ConfigRecord& config) {
  // The checks work on a byte image of the record, and config itself changes only when the image
  // is copied back at the end.
  auto image = RecordBytes(config);
  const auto defaults = RecordBytes(DefaultConfigRecord());
  // The highest slot to check, inclusive: a MethodCount of 3 covers slots 0 to 3. The cap keeps
  // the loops inside the arrays even for a larger count.
  const int used = config.MethodCount < MaxMethods ? config.MethodCount : MaxMethods - 1;
  std::vector<ReplacedField> replaced;

  // Slots above MethodCount are not in use: whatever they hold is overwritten before it can
  // become a method, so it is left as stored.
  const std::vector<TFieldRule> methodRules = MethodRules();
  for (int slot = 0; slot <= used; ++slot) {
    // The base is slot times record size alone, which relies on the stored methods lying at the
    // very start of ConfigRecord.
    Apply(methodRules, static_cast<std::size_t>(slot) * sizeof(MethodRecord), slot, image.data(),
          defaults.data(), replaced);
  }
  for (int slot = 0; slot <= used; ++slot) {
    const std::size_t at =
        offsetof(ConfigRecord, MethodNames) + static_cast<std::size_t>(slot) * sizeof(AxisText);
    // Here the base already points at the slot's name, so the single rule has offset 0.
    Apply({{"MethodNames", 0, sizeof(AxisText), HasNul}}, at, slot, image.data(), defaults.data(),
          replaced);
  }
  Apply(OptionsRules(), offsetof(ConfigRecord, StoredOptions), OptionsSlot, image.data(),
        defaults.data(), replaced);

  RecordFromBytes(std::span<const std::uint8_t>(image), config);
  return replaced;
}

std::vector<std::string> ReplaceMethodValuesOutOfRange(MethodRecord& method) {
  auto image = RecordBytes(method);
  const auto defaults = RecordBytes(DefaultMethodRecord());
  std::vector<TFieldRule> numbers;
  for (TFieldRule& rule : MethodRules()) {
    // Dropping the rules that check for a terminator leaves Damping and Period. A rule added with
    // any other check would apply to experiment files as well.
    if (rule.Sound != HasNul) numbers.push_back(std::move(rule));
  }
  std::vector<ReplacedField> replaced;
  // The method stands alone, so base and slot are both 0; only the names of the replaced fields
  // are used afterwards.
  Apply(numbers, 0, 0, image.data(), defaults.data(), replaced);
  // Leaves before the copy back, so a method with nothing to replace is not written to.
  if (replaced.empty()) return {};
  RecordFromBytes(std::span<const std::uint8_t>(image), method);
  std::vector<std::string> names;
  for (const ReplacedField& field : replaced) names.push_back(field.Field);
  return names;
}

std::string ReplacedFieldsText(const ConfigRecord& config,
                               const std::vector<ReplacedField>& fields) {
  constexpr std::size_t MaxNamed = 20;
  std::string text;
  std::size_t named = 0;
  // The methods as the menu numbers them (slot MethodCount first), then the options.
  for (int number = 0; number <= config.MethodCount + 1; ++number) {
    // With a MethodCount of 2, numbers 0, 1 and 2 give slots 2, 1 and 0, and number 3 gives the
    // options.
    const int slot = number <= config.MethodCount ? config.MethodCount - number : OptionsSlot;
    std::string group;
    for (const ReplacedField& field : fields) {
      // The limit holds across all groups: once 20 fields are named, later groups stay empty and
      // are left out along with their labels.
      if (field.Slot != slot || named == MaxNamed) continue;
      group += (group.empty() ? "" : ", ") + field.Field;
      ++named;
    }
    if (group.empty()) continue;
    // Drops the first character of the menu label. substr(1) throws on an empty string, so the
    // label must have at least one character.
    const std::string label =
        slot == OptionsSlot ? "options" : "method " + MethodMenuLabel(config, slot).substr(1);
    text += (text.empty() ? "" : "; ") + label + " (" + group + ")";
  }
  // 27 fields with 20 named end in "and 7 more". A field whose slot lies above MethodCount is not
  // visited by the loop but is still counted here.
  if (fields.size() > named) text += " and " + std::to_string(fields.size() - named) + " more";
  return text;
}
