// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The one place where numbers are read from and written to text. Every dialog, status
// field, readout, zoom text and the text export use these; nobody writes a second parser.
// All of it is independent of the C locale: "." is always the decimal point.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The real-number syntax: an optional "+" or "-"; decimal digits with an optional "."
// and fraction digits, at least one digit in all; optionally "E" or "e", an optional sign
// and decimal digits. Nothing may precede or follow (no spaces). A comma is no decimal
// point. Returns the value as a double (no Real6 rounding, no range check beyond double).
std::optional<double> ReadNumber(std::string_view text);

// A real number typed in a dialog: leading spaces skipped, then ReadNumber syntax, nothing
// after it.
std::optional<double> ReadRealText(std::string_view text);

// A whole number typed in a dialog: leading spaces skipped, an optional sign, then decimal
// digits or "$" followed by hexadecimal digits, nothing after it. Values outside the
// signed 32-bit range are refused.
std::optional<std::int32_t> ReadWholeText(std::string_view text);

// Fixed-point text with exactly `decimals` decimals (0..20; no "." when 0), rounded to
// nearest, without leading spaces. A result that would read "-0" or "-0.00" is written
// without the sign.
std::string FormatFixed(double value, int decimals);

// FormatFixed right-aligned in a field of at least `width` characters (padded with
// spaces on the left; a longer number is written whole).
std::string FormatFixed(double value, int decimals, int width);

// The shortest fixed-point text (no exponent) that ReadNumber reads back as exactly
// `value`: "2.1", "150", "0.000001", "-0.25". For values a user types and a file keeps;
// not for magnitudes beyond 1e21, which it writes with all their digits.
std::string FormatShortest(double value);

// A whole number in decimal.
std::string FormatWhole(long long value);
