// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The crossing between the program's 8-bit texts and UTF-8. The records hold Latin-1 (the
// header texts, the axis texts, the marks' texts); the files meant for other programs (the
// marks file, the CSV export, the summary of kestrom-export) hold UTF-8. Plain functions,
// no locale.

#include <cstddef>
#include <string>
#include <string_view>

// The UTF-8 of a Latin-1 text: every byte is the character of that code.
std::string Utf8FromLatin1(std::string_view latin1);
void AppendUtf8FromLatin1(std::string& out, std::string_view latin1);

// The length of the UTF-8 sequence at the start of `text` and its code point in `value`; 0
// when it is no valid sequence (a stray or missing continuation byte, an overlong form, a
// surrogate, a value beyond U+10FFFF) or `text` is empty.
std::size_t DecodeUtf8Sequence(std::string_view text, char32_t& value);
