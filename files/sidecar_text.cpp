// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/sidecar_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "files/safe_file.h"
#include "files/utf8_text.h"

namespace {

// Converts the fields of the files kept beside an experiment between text and checked values; a
// reader gives nullopt for a malformed field, never a partial value. OwnerLineText and
// ReadOwnerLine are the two directions of one line, and both clean the name through OwnerNameText,
// so writing and reading agree on it. MarkPlaceProblem then judges a time and index already read
// against the points. No state is kept between calls: TakeLine moves the caller's own view
// forward.
std::optional<std::uint64_t> ReadSize(std::string_view text) {
  if (text.empty() || text.size() > 20 || (text[0] == '0' && text.size() > 1)) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, as the product could wrap: after 1844674407370955161 a last digit
    // 5 still gives UINT64_MAX, while a 6 is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<std::uint32_t> ReadCheckSum(std::string_view text) {
  // Eight digits of four bits fill the 32 bits exactly, so the shift below loses nothing. Capitals
  // are read too, though CheckSumText writes small letters.
  if (text.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = (value << 4) | digit;
  }
  return value;
}

std::string SizeText(std::uint64_t bytes) {
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// The written time is rounded to the millisecond; a stored time is a Real6.
bool AtOrAfter(double time, double limit) {
  // Half a millisecond covers the rounding: a point at 12.3464 s is written 12.346 and must still
  // count as reached. The part that grows with the limit covers the precision of the stored
  // number.
  return time >= limit - (0.0005 + 1e-9 * std::max(1.0, std::fabs(limit)));
}

}  // namespace

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    char32_t value = 0;
    const std::size_t length = DecodeUtf8Sequence(text, value);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::optional<std::string> Latin1OfUtf8(std::string_view utf8, bool& beyondLatin1) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t value = 0;
    const std::size_t length = DecodeUtf8Sequence(utf8, value);
    if (length == 0) return std::nullopt;
    // The flag is only ever set, so the caller must clear it first; it may already be set when a
    // later bad sequence gives nullopt.
    if (value > 0xFF) {
      beyondLatin1 = true;
      out.push_back('?');
    } else {
      out.push_back(static_cast<char>(static_cast<unsigned char>(value)));
    }
    utf8.remove_prefix(length);
  }
  return out;
}

std::string OwnerNameText(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    char32_t value = 0;
    std::size_t length = DecodeUtf8Sequence(name, value);
    // The length is tested first because a failed decode can leave a partial value behind.
    const bool control =
        length != 0 && (value < 0x20 || value == 0x7F || (value >= 0x80 && value <= 0x9F));
    // Stops before a character that would not fit instead of cutting it: with 254 bytes written, a
    // two-byte character ends the name.
    if (out.size() + std::max<std::size_t>(length, 1) > MaxOwnerNameBytes) break;
    if (length == 0 || control) {
      out.push_back('?');
      // A bad byte has length 0; stepping over one byte keeps the loop moving.
      length = std::max<std::size_t>(length, 1);
    } else {
      out.append(name.substr(0, length));
    }
    name.remove_prefix(length);
  }
  return out;
}

std::string CheckSumText(std::uint32_t crc) {
  char buffer[9];
  std::snprintf(buffer, sizeof buffer, "%08x", static_cast<unsigned>(crc));
  return buffer;
}

std::string OwnerLineText(std::string_view field, const FileIdentity& identity,
                          std::string_view name) {
  std::string out(field);
  // OwnerNameText turns tabs and line ends into '?', so a name cannot add a field or a line. The
  // field is written as it stands and must hold no tab itself.
  out += '\t' + std::to_string(identity.Size) + '\t' + CheckSumText(identity.Crc32) + '\t' +
         OwnerNameText(name);
  return out;
}

std::optional<OwnerLine> ReadOwnerLine(std::string_view line, std::string_view field) {
  const std::size_t tab1 = line.find('\t');
  if (tab1 == std::string_view::npos || line.substr(0, tab1) != field) return std::nullopt;
  const std::size_t tab2 = line.find('\t', tab1 + 1);
  // A missing second tab carries over as npos, so the one test below covers both. Tabs after the
  // third belong to the name.
  const std::size_t tab3 = tab2 == std::string_view::npos ? tab2 : line.find('\t', tab2 + 1);
  if (tab3 == std::string_view::npos) return std::nullopt;
  const std::optional<std::uint64_t> size = ReadSize(line.substr(tab1 + 1, tab2 - tab1 - 1));
  const std::optional<std::uint32_t> crc = ReadCheckSum(line.substr(tab2 + 1, tab3 - tab2 - 1));
  if (!size || !crc) return std::nullopt;
  return OwnerLine{FileIdentity{*size, *crc}, OwnerNameText(line.substr(tab3 + 1))};
}

std::string SavedWithOtherText(const OwnerLine& owner, const FileIdentity& experiment) {
  const std::string savedWith =
      owner.Name.empty() ? "an experiment file" : "\"" + owner.Name + "\"";
  return "saved with " + savedWith + " of " + SizeText(owner.Identity.Size) + ", check sum " +
         CheckSumText(owner.Identity.Crc32) + "; the experiment file read has " +
         SizeText(experiment.Size) + ", check sum " + CheckSumText(experiment.Crc32);
}

std::string SecondsText(double seconds) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 3);
  // Up to MaxMarkSeconds the text fits easily; a value such as 1e100 needs more than 64 characters
  // and ends here.
  if (error != std::errc()) return "0.000";
  return std::string(buffer, end);
}

std::optional<double> ReadSeconds(std::string_view text) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  std::size_t i = text[0] == '-' ? 1 : 0;
  std::size_t digits = 0;
  bool point = false;
  // The characters are checked here because from_chars alone would also take an exponent, "inf" or
  // "nan".
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as a negated <=, the range test would refuse a NaN as well.
  if (error != std::errc() || end != text.data() + text.size() ||
      !(std::fabs(value) <= MaxMarkSeconds)) {
    return std::nullopt;
  }
  return std::round(value * 1000.0) / 1000.0;
}

std::optional<int> ReadIndex(std::string_view text) {
  // Nine digits give at most 999999999, which fits a 32-bit int, so the loop needs no overflow
  // test. Leading zeros are allowed, unlike in ReadSize.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<std::string> MarkPlaceProblem(double time, int index, const DataCollection& data) {
  // Must come before the points are accessed. The index is taken to be non-negative, as ReadIndex
  // delivers it.
  if (index >= data.Count()) {
    return "point " + std::to_string(index) + " is not in the experiment, which has " +
           std::to_string(data.Count()) + " points";
  }
  if (time < 0) return std::string("the time lies before the start of the run");
  const double pointTime = data.At(index).Time.Get();
  const bool last = index + 1 == data.Count();
  // A last point at 60 s takes notes up to 161 s.
  const double nextTime = last ? pointTime + MaxMarkAfterLastPoint : data.At(index + 1).Time.Get();
  // Both ends allow for rounding, so a time on the border of two points is accepted for either:
  // with points at 10 s and 10.5 s, 10.5 passes on both.
  if (!AtOrAfter(time, pointTime) || !AtOrAfter(nextTime, time)) {
    return "the time " + SecondsText(time) + " s lies outside its point's interval (" +
           SecondsText(pointTime) + " s to " + SecondsText(nextTime) + " s)";
  }
  return std::nullopt;
}

std::string_view WithoutBom(std::string_view text) {
  if (text.substr(0, Utf8Bom.size()) == Utf8Bom) text.remove_prefix(Utf8Bom.size());
  return text;
}

std::string_view TakeLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  // Without a line feed the rest becomes empty. An empty line also returns an empty view, so a
  // caller must look at `rest` to know the end.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

bool SidecarBeginsWith(const std::filesystem::path& file, std::string_view name) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(file, Utf8Bom.size() + name.size(), bytes)) return false;
  // Without a BOM the read took bytes of the next line too: only the name counts.
  const std::string_view start =
      WithoutBom(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // Compares a prefix only: a longer word starting with `name` matches too, a file shorter than it
  // does not.
  return start.substr(0, name.size()) == name;
}
