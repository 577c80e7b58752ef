// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Little-endian integers as they stand in the fixed-layout records: byte arrays with
// alignment 1, so a record struct has exactly its file layout and no padding.

#include <cstdint>
#include <type_traits>

template <typename T>
struct LeInt {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4);
  std::uint8_t Bytes[sizeof(T)] = {};

  T Get() const {
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (unsigned i = 0; i < sizeof(T); ++i) v = static_cast<U>(v | (U{Bytes[i]} << (8 * i)));
    return static_cast<T>(v);
  }
  void Set(T value) {
    using U = std::make_unsigned_t<T>;
    const U v = static_cast<U>(value);
    for (unsigned i = 0; i < sizeof(T); ++i) Bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  friend bool operator==(const LeInt&, const LeInt&) = default;
};

using LeInt16 = LeInt<std::int16_t>;
using LeUInt16 = LeInt<std::uint16_t>;
using LeInt32 = LeInt<std::int32_t>;
using LeUInt32 = LeInt<std::uint32_t>;
static_assert(sizeof(LeInt16) == 2 && alignof(LeInt16) == 1);
static_assert(sizeof(LeInt32) == 4 && alignof(LeInt32) == 1);

// 32-bit colour value 0x00BBGGRR (red in the lowest byte).
using ColorRef = LeUInt32;
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
}

// One-byte flag: 0 off, any other value on.
inline bool IsOn(std::uint8_t flag) { return flag != 0; }
