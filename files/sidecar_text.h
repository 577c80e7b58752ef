// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The pieces of text that the files kept beside an experiment share (the event marks file,
// the membrane file): UTF-8 checked and taken back to Latin-1 (the crossing itself is
// utf8_text.h), the line that binds such a file to the bytes of the file it belongs to,
// times with three decimals and point indexes, and where a note on the time line may lie. Plain
// functions on strings; nothing here touches the disk.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_identity.h"
#include "records/data_collection.h"

// A mark made after the latest tick comes before the next one: at most one measurement
// period (100 s at the longest) and a late tick's second.
inline constexpr double MaxMarkAfterLastPoint = 101.0;
// The largest time a file beside an experiment holds (about 31 years).
inline constexpr double MaxMarkSeconds = 1e9;
// The longest owner name written, in bytes.
inline constexpr std::size_t MaxOwnerNameBytes = 255;

// True when `text` is valid UTF-8 (no stray or missing continuation byte, no overlong form,
// no surrogate, nothing beyond U+10FFFF).
bool IsUtf8(std::string_view text);

// The Latin-1 text of valid UTF-8 `utf8` (see IsUtf8; nothing when it is not): each
// character beyond Latin-1 becomes '?' and sets `beyondLatin1`.
std::optional<std::string> Latin1OfUtf8(std::string_view utf8, bool& beyondLatin1);

// A file name as a file beside an experiment writes and shows it: its UTF-8, with '?' for
// each byte that is no UTF-8 and for each control character, at most MaxOwnerNameBytes bytes.
std::string OwnerNameText(std::string_view name);

// The CRC-32 in 8 lowercase hexadecimal digits.
std::string CheckSumText(std::uint32_t crc);

// The file a file beside an experiment belongs to, as its owner line names it.
struct OwnerLine {
  FileIdentity Identity;
  std::string Name;  // as OwnerNameText shows it
};

// "<field><TAB><size><TAB><CRC-32><TAB><name>" (no line end).
std::string OwnerLineText(std::string_view field, const FileIdentity& identity,
                          std::string_view name);
// The owner line of that first field; nothing for any other line.
std::optional<OwnerLine> ReadOwnerLine(std::string_view line, std::string_view field);

// Why a file bound to other bytes than the experiment file read is not taken, for a
// sentence that goes on "... were" / "... was": "saved with "run1.frm" of 784 bytes, check
// sum 81f49b2b; the experiment file read has 798 bytes, check sum 0c3e5f2a".
std::string SavedWithOtherText(const OwnerLine& owner, const FileIdentity& experiment);

// The byte-order mark such a file may begin with; `text` without it.
inline constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";
std::string_view WithoutBom(std::string_view text);
// The next line of `rest` (without its LF or CRLF), which `rest` then passes.
std::string_view TakeLine(std::string_view& rest);
// Whether `file` begins, after a byte-order mark, with the format name `name`.
bool SidecarBeginsWith(const std::filesystem::path& file, std::string_view name);

// Seconds as these files write them: 3 decimals ("12.345").
std::string SecondsText(double seconds);
// A time in seconds as these files write it: digits, optionally a point and more digits,
// an optional minus sign before them, nothing else (no exponent, no "inf"), at most
// MaxMarkSeconds. Kept to the millisecond the file holds, so that it reads back as written.
std::optional<double> ReadSeconds(std::string_view text);
// A point index: 1 to 9 decimal digits.
std::optional<int> ReadIndex(std::string_view text);

// Why a note at `time` on point `index` cannot belong to the points `data`, or nothing
// when it lies where its point says: within the points, at or after 0, and inside its
// point's interval (from its point's time to the next point's, or at most
// MaxMarkAfterLastPoint seconds after the last point; a written time is rounded to the
// millisecond).
std::optional<std::string> MarkPlaceProblem(double time, int index, const DataCollection& data);
