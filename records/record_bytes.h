// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Raw byte images of the fixed-layout records. The records consist of byte arrays only,
// so copying their bytes is their file form; nothing is converted or validated.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

template <typename Record>
std::array<std::uint8_t, sizeof(Record)> RecordBytes(const Record& r) {
  static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1);
  std::array<std::uint8_t, sizeof(Record)> out;
  std::memcpy(out.data(), &r, sizeof(Record));
  return out;
}

// Fills r from exactly sizeof(Record) bytes; returns false (r unchanged) when the span
// is shorter.
template <typename Record>
bool RecordFromBytes(std::span<const std::uint8_t> bytes, Record& r) {
  static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) == 1);
  if (bytes.size() < sizeof(Record)) return false;
  std::memcpy(&r, bytes.data(), sizeof(Record));
  return true;
}
