// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// Driver texts of arbitrary bytes: a text read from a library's buffer is bounded, and
// writing it back gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "drivers/driver_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DriverText buffer{};
  for (std::size_t i = 0; i < buffer.size() && i < size; ++i)
    buffer[i] = static_cast<char>(data[i]);
  const std::string text = FromDriverText(buffer);
  if (text.size() > KESTROM_DRIVER_TEXT_MAX) std::abort();
  if (FromDriverText(ToDriverText(text)) != text) std::abort();
  return 0;
}
