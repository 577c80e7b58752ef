// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Texts across the C interface of the driver libraries: at most 255 characters, in buffers
// of 256 bytes, never trusted to be terminated.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "drivers/kestrom_driver.h"

using DriverText = std::array<char, KESTROM_DRIVER_TEXT_SIZE>;

// The text a library wrote into buffer: up to the first NUL, at most 255 characters.
inline std::string FromDriverText(const DriverText& buffer) {
  return std::string(buffer.data(), strnlen(buffer.data(), KESTROM_DRIVER_TEXT_MAX));
}

// text cut to 255 characters, zero-terminated and zero-filled (also cut at an embedded NUL,
// which the C side would take for the end anyway).
inline DriverText ToDriverText(std::string_view text) {
  DriverText buffer{};
  const std::size_t length = std::min(text.size(), std::size_t{KESTROM_DRIVER_TEXT_MAX});
  std::memcpy(buffer.data(), text.data(), length);
  return buffer;
}

// Calls a library function that writes a text result and returns that text.
template <typename F>
std::string CallForDriverText(F function) {
  DriverText buffer{};
  function(buffer.data());
  return FromDriverText(buffer);
}
