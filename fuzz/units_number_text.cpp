// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The number readers on arbitrary text; what they accept must survive being written and
// read back.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "units/number_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsNegativeZeroText(const std::string& text) {
  return !text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos;
}

void CheckReal(double v) {
  Check(std::isfinite(v));
  for (int decimals : {0, 1, 3, 20}) {
    const std::string text = FormatFixed(v, decimals);
    Check(!IsNegativeZeroText(text));
    Check((decimals == 0) == (text.find('.') == std::string::npos));
    const std::optional<double> back = ReadNumber(text);
    Check(back.has_value());
    // Rounded to the decimals when written, correctly rounded when read.
    const double allowed = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(v) * 0x1p-50;
    Check(std::fabs(*back - v) <= allowed);
    const std::string padded = FormatFixed(v, decimals, 12);
    Check(padded.size() >= 12 || padded.size() == text.size());
    Check(padded.substr(padded.size() - text.size()) == text);
  }
  // Whole numbers are written exactly.
  if (std::floor(v) == v) Check(*ReadNumber(FormatFixed(v, 0)) == v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::optional<double> number = ReadNumber(text);
  if (number) {
    CheckReal(*number);
    Check(ReadRealText(text) == number);
    Check(ReadRealText("  " + std::string(text)) == number);
  }
  if (const std::optional<double> real = ReadRealText(text)) CheckReal(*real);

  if (const std::optional<std::int32_t> whole = ReadWholeText(text)) {
    const std::string written = FormatWhole(*whole);
    Check(ReadWholeText(written) == whole);
    Check(ReadNumber(written) == static_cast<double>(*whole));
    // A plain decimal whole number is also a real number of the same value.
    if (text.find_first_of("$ ") == std::string_view::npos)
      Check(number == static_cast<double>(*whole));
  }
  return 0;
}
