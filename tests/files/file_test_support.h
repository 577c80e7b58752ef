// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Helpers of the file tests: a temporary directory per test and plain byte I/O that does
// not go through the code under test.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "records/record_bytes.h"
#include "tests/support/temp_dir.h"

namespace filetest {

using Bytes = std::vector<std::uint8_t>;

// The one temporary directory of all tests.
using ::TTempDir;

inline Bytes ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::filesystem::path& file) {
  const Bytes b = ReadAll(file);
  return std::string(b.begin(), b.end());
}

// The bytes of a text, as a file holds it.
inline Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline void WriteAll(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

// zlib's CRC-32 of `bytes` in 8 hexadecimal digits: the check sum an event marks file of
// version 2 names, stated independently of the code under test.
inline std::string Crc32Text(const Bytes& bytes) {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08lx",
                ::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
  return crc;
}

// The second line of an event marks file of version 2 bound to the file `name` of the
// contents `bytes`.
inline std::string MarksOwnerLine(const std::string& name, const Bytes& bytes) {
  return "file\t" + std::to_string(bytes.size()) + "\t" + Crc32Text(bytes) + "\t" + name + "\n";
}

// The raw image of a fixed-layout record.
template <typename Record>
Bytes ImageOf(const Record& r) {
  const auto image = RecordBytes(r);
  return Bytes(image.begin(), image.end());
}

inline void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

inline Bytes Le16(int value) {
  const auto v = static_cast<std::uint16_t>(value);
  return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8)};
}

// A zero-terminated text in a field of `size` bytes.
inline Bytes Text(const char* s, std::size_t size) {
  Bytes b(size, 0);
  std::memcpy(b.data(), s, std::strlen(s));
  return b;
}

// The default method record, byte by byte.
inline Bytes DefaultMethodBytes() {
  Bytes b(640, 0);
  Append(b, Text("0", 21));
  Append(b, Text("100 s", 21));
  Append(b, Text("0", 21));
  Append(b, Text("5 nF", 21));
  Append(b, {0x14, 0x00});                          // damping 20
  Append(b, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C});  // period 0.1
  return b;
}

// Pieces of an experiment file, stated byte by byte.
inline Bytes Header(int count, int limit = 16100, int delta = 0) {
  Bytes b = {0x32, 0x00};  // 50, the collection
  Append(b, Le16(count));
  Append(b, Le16(limit));
  Append(b, Le16(delta));
  return b;
}
inline Bytes PointItem(const Bytes& time, const Bytes& capacitance) {
  Bytes b = {0x76, 0x02};  // 630
  Append(b, time);
  Append(b, capacitance);
  return b;
}
inline Bytes MethodItem(const Bytes& method = DefaultMethodBytes()) {
  Bytes b = {0x77, 0x02};  // 631
  Append(b, method);
  return b;
}
inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) Append(b, p);
  return b;
}

inline const Bytes R1 = {0x81, 0, 0, 0, 0, 0};          // 1.0
inline const Bytes R2 = {0x82, 0, 0, 0, 0, 0};          // 2.0
inline const Bytes R16 = {0x85, 0, 0, 0, 0, 0};         // 16.0
inline const Bytes R24 = {0x85, 0, 0, 0, 0, 0x40};      // 24.0
inline const Bytes R100 = {0x87, 0, 0, 0, 0, 0x48};     // 100.0
inline const Bytes RMinus1 = {0x81, 0, 0, 0, 0, 0x80};  // -1.0

}  // namespace filetest
