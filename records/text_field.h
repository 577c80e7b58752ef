// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// A fixed-size, NUL-terminated ANSI text field of N bytes (at most N - 1 characters).
// Readers never trust the field to hold a NUL: a field without one reads as its N bytes.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
struct TextField {
  static_assert(N >= 1);
  static constexpr std::size_t Capacity = N - 1;  // usable characters
  char Bytes[N] = {};

  // The text up to the first NUL, or all N bytes when there is none.
  std::string Get() const { return std::string(View()); }
  std::string_view View() const {
    const void* nul = std::memchr(Bytes, 0, N);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - Bytes) : N;
    return std::string_view(Bytes, len);
  }
  // Copies at most N - 1 characters and a NUL; bytes after the NUL keep what they held.
  void Set(std::string_view text) {
    const std::size_t len = text.size() < Capacity ? text.size() : Capacity;
    if (len) std::memcpy(Bytes, text.data(), len);
    Bytes[len] = 0;
  }
  bool Empty() const { return Bytes[0] == 0; }
  friend bool operator==(const TextField&, const TextField&) = default;
};
