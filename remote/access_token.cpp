// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/access_token.h"

#include <QRandomGenerator>
#include <array>
#include <cstdint>

std::string NewAccessToken() {
  std::array<std::uint32_t, 4> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  static constexpr char Digits[] = "0123456789abcdef";
  std::string token;
  token.reserve(32);
  for (std::uint32_t word : words) {
    for (int shift = 28; shift >= 0; shift -= 4) token.push_back(Digits[(word >> shift) & 0xF]);
  }
  return token;
}

bool SameAccessToken(std::string_view given, std::string_view expected) {
  if (expected.empty()) return false;
  // Every byte of the expected token is compared, also after a difference; a given token of
  // another length is compared against the expected one's bytes and refused at the end.
  unsigned difference = given.size() == expected.size() ? 0u : 1u;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const unsigned char g = i < given.size() ? static_cast<unsigned char>(given[i]) : 0u;
    difference |= g ^ static_cast<unsigned char>(expected[i]);
  }
  return difference == 0;
}

bool IsAccessTokenText(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
