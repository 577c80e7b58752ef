// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "units/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view SkipLeadingSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// More significant digits than any double needs for correct rounding (at most 767); the
// rest is folded into one sticky digit.
constexpr std::size_t KeptDigits = 780;
// Decimal exponents (of 0.d1d2... x 10^e) beyond these are out of the double range for
// certain; the ones in between are left to from_chars.
constexpr long long OverflowExponent = 310;
constexpr long long UnderflowExponent = -330;
// Exponent digits are accumulated up to this magnitude only: a longer exponent text is
// out of range either way.
constexpr long long ExponentCap = 1'000'000'000;

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const std::size_t intStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  const std::size_t intDigits = i - intStart;
  std::size_t fracStart = i;
  std::size_t fracDigits = 0;
  if (i < n && text[i] == '.') {
    fracStart = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    fracDigits = i - fracStart;
  }
  if (intDigits + fracDigits == 0) return std::nullopt;

  long long exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponentNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    const std::size_t expStart = i;
    while (i < n && IsDigit(text[i])) {
      if (exponent < ExponentCap) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (i == expStart) return std::nullopt;
    if (exponentNegative) exponent = -exponent;
  }
  if (i != n) return std::nullopt;

  const double zero = negative ? -0.0 : 0.0;
  // The digits without the point, as one sequence: the integer digits, then the fraction.
  auto digitAt = [&](std::size_t k) {
    return k < intDigits ? text[intStart + k] : text[fracStart + k - intDigits];
  };
  const std::size_t allDigits = intDigits + fracDigits;
  std::size_t firstSignificant = 0;
  while (firstSignificant < allDigits && digitAt(firstSignificant) == '0') ++firstSignificant;
  if (firstSignificant == allDigits) return zero;

  // value = 0.<significant digits> x 10^decimalExponent
  const long long decimalExponent =
      static_cast<long long>(intDigits) - static_cast<long long>(firstSignificant) + exponent;
  if (decimalExponent > OverflowExponent) return std::nullopt;
  if (decimalExponent < UnderflowExponent) return zero;

  // A short canonical text for from_chars, which is locale-independent and correctly
  // rounded: "0.", the significant digits (cut, with a sticky digit), "e", the exponent.
  char buffer[KeptDigits + 32];
  char* out = buffer;
  *out++ = '0';
  *out++ = '.';
  std::size_t k = firstSignificant;
  for (; k < allDigits && static_cast<std::size_t>(out - buffer - 2) < KeptDigits; ++k) {
    *out++ = digitAt(k);
  }
  for (; k < allDigits; ++k) {
    if (digitAt(k) != '0') {
      *out++ = '1';
      break;
    }
  }
  *out++ = 'e';
  out = std::to_chars(out, buffer + sizeof buffer, decimalExponent).ptr;

  double value = 0;
  const std::from_chars_result result =
      std::from_chars(buffer, out, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (decimalExponent > 0) return std::nullopt;  // beyond the largest double
    return zero;                                   // below the smallest subnormal
  }
  if (result.ec != std::errc() || result.ptr != out) return std::nullopt;
  return negative ? -value : value;
}

std::optional<double> ReadRealText(std::string_view text) {
  return ReadNumber(SkipLeadingSpaces(text));
}

std::optional<std::int32_t> ReadWholeText(std::string_view text) {
  text = SkipLeadingSpaces(text);
  const std::size_t n = text.size();
  std::size_t i = 0;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  }
  const std::size_t digitsStart = i;
  // The magnitude, held only while it can still be in range (so no digit string overflows).
  constexpr std::uint64_t Limit = std::uint64_t{1} << 31;
  std::uint64_t magnitude = 0;
  bool tooLarge = false;
  for (; i < n; ++i) {
    const int digit = base == 16 ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    if (!tooLarge) {
      magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
      tooLarge = magnitude > Limit;
    }
  }
  if (i == digitsStart || tooLarge) return std::nullopt;
  if (negative) {
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude == Limit) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  // to_chars rounds the exact binary value correctly, but an exact half (2.5, 0.125) goes
  // to the even digit; moving such a value one step away from zero makes it round away
  // from zero, as people round. |value| is an exact half at d decimals exactly when
  // |value| * 2^(d+1) is an odd integer.
  const double scaled = std::ldexp(std::fabs(value), decimals + 1);
  if (scaled < 0x1p53 && scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0) {
    value = std::nextafter(value, value < 0 ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity());
  }
  // The largest double has 309 integer digits; with sign, point and 20 decimals this fits.
  char buffer[400];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
    text.erase(0, 1);  // no "-0" / "-0.00"
  }
  return text;
}

std::string FormatFixed(double value, int decimals, int width) {
  std::string text = FormatFixed(value, decimals);
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string FormatShortest(double value) {
  if (value == 0) return "0";  // also -0
  char buffer[400];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return FormatFixed(value, 20);
  return std::string(buffer, result.ptr);
}

std::string FormatWhole(long long value) {
  char buffer[24];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
