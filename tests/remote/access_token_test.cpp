// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/access_token.h"

#include <gtest/gtest.h>

#include <set>

// The set drops duplicates, so a size of 64 after 64 calls means that no token came twice.
TEST(AccessToken, IsThirtyTwoHexDigitsAndNewEachTime) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string token = NewAccessToken();
    EXPECT_TRUE(IsAccessTokenText(token)) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 64u);
}

// The given token comes first and the configured one second. The refused cases differ in length,
// at either end or in letter case, so a comparison that stops early, skips a byte or ignores case
// fails one of them.
TEST(AccessToken, ComparesWholeTokensOnly) {
  const std::string token = "0123456789abcdef0123456789abcdef";
  EXPECT_TRUE(SameAccessToken(token, token));
  struct Case {
    std::string Given;
    const char* Why;
  };
  const Case refused[] = {
      {"", "empty"},
      {token.substr(0, 31), "a prefix"},
      {token + "0", "longer"},
      {"1123456789abcdef0123456789abcdef", "first byte differs"},
      {"0123456789abcdef0123456789abcdee", "last byte differs"},
      {"0123456789ABCDEF0123456789ABCDEF", "other case"},
  };
  for (const Case& c : refused) EXPECT_FALSE(SameAccessToken(c.Given, token)) << c.Why;
  // No token configured matches nothing, not even an empty one.
  EXPECT_FALSE(SameAccessToken("", ""));
}

// The second text has the right length and only its last character is no hex digit, so the check
// has to reach the end.
TEST(AccessToken, TextRule) {
  EXPECT_TRUE(IsAccessTokenText("00000000000000000000000000000000"));
  EXPECT_FALSE(IsAccessTokenText("0000000000000000000000000000000g"));
  EXPECT_FALSE(IsAccessTokenText("000"));
}
