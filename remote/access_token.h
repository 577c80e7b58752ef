// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The access token of the remote view: 128 random bits from the system's CSPRNG, written as
// 32 lower-case hex digits. A page or a script shows it with each request; the server
// compares it in constant time, so that the time of a refusal tells nothing of how much of
// a guess was right.

#include <string>
#include <string_view>

// A new token from QRandomGenerator::system() (the operating system's random source).
std::string NewAccessToken();

// True when `given` equals `expected`. Takes the same time for every `given` of the
// expected length, whatever its bytes; an empty `expected` matches nothing.
bool SameAccessToken(std::string_view given, std::string_view expected);

// True for a token as NewAccessToken writes it (32 hex digits).
bool IsAccessTokenText(std::string_view text);
