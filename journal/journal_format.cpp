// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "journal/journal_format.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "records/record_bytes.h"

#ifndef KESTROM_VERSION
// Lays out the bytes of a journal and checks them when they come back. On the way out, a payload
// builder arranges one record's fields and FrameJournalRecord wraps them in length, type and CRC;
// on the way in, ReadJournalFrame checks that wrapping and returns a view of the payload, whose
// fields the caller decodes. The header has its own encoder and decoder, which share the offsets
// below. Both directions use the same little-endian helpers and CRC function, so a change to one
// of these also changes how existing journals are read.
#define KESTROM_VERSION "unknown"
#endif

namespace {

// Header offsets.
constexpr std::size_t VersionAt = 8;
constexpr std::size_t HeaderSizeAt = 10;
constexpr std::size_t LimitAt = 12;
constexpr std::size_t DeltaAt = 16;
constexpr std::size_t CreatedAt = 20;
constexpr std::size_t ProgramAt = 28;
constexpr std::size_t HeaderCrcAt = 60;
// The text field ends where the CRC starts (28 + 32 = 60), and the CRC ends the header (60 + 4 =
// 64). An offset moved by mistake here stops the build.
static_assert(ProgramAt + JournalProgramVersionSize == HeaderCrcAt);
static_assert(HeaderCrcAt + 4 == JournalHeaderSize);

// A plain range test, which relies on the enum values running from 1 to 5 without gaps. A type
// added after EventMark needs the upper bound moved too, or its records come back as UnknownType.
bool KnownType(std::uint16_t type) {
  return type >= static_cast<std::uint16_t>(JournalRecordType::Method) &&
         type <= static_cast<std::uint16_t>(JournalRecordType::EventMark);
}

}  // namespace

void PutLe16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// Shifts make the result independent of the machine's byte order and of the alignment of `p`:
// 0x1A2C is stored as 2C 1A 00 00. Fields such as the index at offset 6 of an event mark need not
// be aligned.
void PutLe32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutLe64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t GetLe16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t GetLe32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift; left as a promoted int, a top byte of 0x80
  // or more would be shifted into the sign bit.
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

std::uint64_t GetLe64(const std::uint8_t* p) {
  return std::uint64_t{GetLe32(p)} | (std::uint64_t{GetLe32(p + 4)} << 32);
}

std::string JournalProgramVersion() { return KESTROM_VERSION; }

std::uint32_t JournalCrc(std::span<const std::uint8_t> bytes) {
  // This call yields zlib's starting value, which is also the result for empty input.
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes 32-bit lengths; journal pieces are far smaller, but stay correct anyway.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t n = std::min<std::size_t>(bytes.size() - done, 1u << 30);
    // The running value goes back in, so the pieces give the same CRC as one call over all the
    // bytes.
    crc = crc32(crc, bytes.data() + done, static_cast<uInt>(n));
    done += n;
  }
  return static_cast<std::uint32_t>(crc);
}

std::array<std::uint8_t, JournalHeaderSize> EncodeJournalHeader(const JournalHeader& header) {
  // Zeroed first, because the version text below fills only part of its field and the rest must be
  // its NUL padding.
  std::array<std::uint8_t, JournalHeaderSize> out{};
  std::copy(JournalMagic.begin(), JournalMagic.end(), out.begin());
  PutLe16(out.data() + VersionAt, header.FormatVersion);
  PutLe16(out.data() + HeaderSizeAt, static_cast<std::uint16_t>(JournalHeaderSize));
  PutLe32(out.data() + LimitAt, static_cast<std::uint32_t>(header.Limit));
  PutLe32(out.data() + DeltaAt, static_cast<std::uint32_t>(header.Delta));
  PutLe64(out.data() + CreatedAt, static_cast<std::uint64_t>(header.CreatedUnixTime));
  // One byte is held back for the closing NUL: a version of 40 characters keeps its first 31.
  const std::size_t n = std::min(header.ProgramVersion.size(), JournalProgramVersionSize - 1);
  std::memcpy(out.data() + ProgramAt, header.ProgramVersion.data(), n);
  // Must stay the last write, since it covers the 60 bytes before it.
  PutLe32(out.data() + HeaderCrcAt,
          JournalCrc(std::span<const std::uint8_t>(out.data(), HeaderCrcAt)));
  return out;
}

JournalHeaderCheck DecodeJournalHeader(std::span<const std::uint8_t> bytes) {
  JournalHeaderCheck r;
  // The magic is tested before the full length, so a short foreign file is called "not a journal",
  // while 20 bytes that begin with the magic are called a header cut short.
  if (bytes.size() < JournalMagic.size() ||
      !std::equal(JournalMagic.begin(), JournalMagic.end(), bytes.begin())) {
    r.Problem = "it is not a recording journal";
    return r;
  }
  if (bytes.size() < JournalHeaderSize) {
    r.Problem = "it ends inside its header";
    return r;
  }
  const std::uint8_t* p = bytes.data();
  // No field is read before the CRC matches. A journal of another format is therefore named as
  // such below only if it too keeps its CRC at offset 60.
  if (GetLe32(p + HeaderCrcAt) != JournalCrc(bytes.first(HeaderCrcAt))) {
    r.Problem = "its header is damaged";
    return r;
  }
  JournalHeader h;
  h.FormatVersion = GetLe16(p + VersionAt);
  if (h.FormatVersion != JournalFormatVersion || GetLe16(p + HeaderSizeAt) != JournalHeaderSize) {
    r.Problem = "it was written in journal format " + std::to_string(h.FormatVersion) +
                ", which this program does not read";
    return r;
  }
  h.Limit = static_cast<std::int32_t>(GetLe32(p + LimitAt));
  h.Delta = static_cast<std::int32_t>(GetLe32(p + DeltaAt));
  // The fields were stored as unsigned bits, so FF FF FF FF comes back as -1. ParseJournalBytes
  // builds its collection from these two numbers, so they are bounded here.
  if (h.Limit < 0 || h.Limit > DataCollection::MaxCollectionSize || h.Delta < 0 ||
      h.Delta > DataCollection::MaxCollectionSize) {
    r.Problem = "its header holds an impossible collection size";
    return r;
  }
  h.CreatedUnixTime = static_cast<std::int64_t>(GetLe64(p + CreatedAt));
  const std::uint8_t* text = p + ProgramAt;
  // Without a NUL, find stops at the end of the field, so the text never runs on into the CRC.
  const std::uint8_t* end = std::find(text, text + JournalProgramVersionSize, std::uint8_t{0});
  h.ProgramVersion.assign(text, end);
  // Set only after each check has passed, so callers can test Header alone.
  r.Header = std::move(h);
  return r;
}

std::size_t FrameJournalRecord(JournalRecordType type, std::span<const std::uint8_t> payload,
                               std::uint8_t* out) {
  // A point's 16-byte payload gives length at 0, type at 4, payload at 6 to 21 and CRC at 22, 26
  // bytes in all.
  PutLe32(out, static_cast<std::uint32_t>(payload.size()));
  PutLe16(out + 4, static_cast<std::uint16_t>(type));
  if (!payload.empty()) std::memcpy(out + 6, payload.data(), payload.size());
  const std::size_t covered = 6 + payload.size();
  PutLe32(out + covered, JournalCrc(std::span<const std::uint8_t>(out, covered)));
  return covered + 4;
}

void AppendJournalRecord(std::vector<std::uint8_t>& out, JournalRecordType type,
                         std::span<const std::uint8_t> payload) {
  // The offset is kept rather than a pointer, because the resize may move the storage.
  const std::size_t at = out.size();
  out.resize(at + JournalFrameSize + payload.size());
  FrameJournalRecord(type, payload, out.data() + at);
}

std::array<std::uint8_t, JournalMethodPayload> MethodPayload(const MethodRecord& method) {
  return RecordBytes(method);
}

std::array<std::uint8_t, JournalPointPayload> PointPayload(std::uint32_t index,
                                                           const TDataPoint& point) {
  // Not zeroed, since the three writes fill it exactly: 4 + 6 + 6 = 16.
  std::array<std::uint8_t, JournalPointPayload> out;
  PutLe32(out.data(), index);
  std::memcpy(out.data() + 4, point.Time.Bytes, 6);
  std::memcpy(out.data() + 10, point.Capacitance.Bytes, 6);
  return out;
}

std::array<std::uint8_t, JournalCorrectionPayload> CorrectionPayload(std::uint32_t index,
                                                                     const Real6& capacitance) {
  std::array<std::uint8_t, JournalCorrectionPayload> out;
  PutLe32(out.data(), index);
  std::memcpy(out.data() + 4, capacitance.Bytes, 6);
  return out;
}

std::vector<std::uint8_t> SavedPayload(const std::filesystem::path& file, std::uint32_t points) {
  const std::string& name = file.native();
  // The cut keeps the length within its 16-bit field, and the payload at no more than 6 + 4096 =
  // 4102 bytes, below JournalMaxPayload.
  const std::size_t n = std::min(name.size(), JournalMaxSavedPath);
  std::vector<std::uint8_t> out(JournalSavedFixedPayload + n);
  PutLe32(out.data(), points);
  PutLe16(out.data() + 4, static_cast<std::uint16_t>(n));
  if (n) std::memcpy(out.data() + JournalSavedFixedPayload, name.data(), n);
  return out;
}

std::array<std::uint8_t, JournalEventMarkPayload> EventMarkPayload(const Real6& time,
                                                                   std::uint32_t pointIndex,
                                                                   std::string_view text) {
  std::array<std::uint8_t, JournalEventMarkPayload> out{};
  std::memcpy(out.data(), time.Bytes, 6);
  PutLe32(out.data() + 6, pointIndex);
  JournalEventText field;
  field.Set(text);
  std::memcpy(out.data() + 10, field.Bytes, JournalEventTextSize);
  return out;
}

JournalFrame ReadJournalFrame(std::span<const std::uint8_t> bytes, std::size_t offset) {
  JournalFrame f;
  // The first test keeps the unsigned subtraction from wrapping when `offset` lies past the end.
  if (offset > bytes.size() || bytes.size() - offset < JournalFrameSize) return f;  // Torn
  const std::uint8_t* p = bytes.data() + offset;
  const std::size_t left = bytes.size() - offset;
  const std::uint32_t length = GetLe32(p);
  // Checked before the length is used, so that a damaged length is not mistaken for a record cut
  // short.
  if (length > JournalMaxPayload) {
    f.State = JournalFrame::Status::BadLength;
    return f;
  }
  const std::size_t size = JournalFrameSize + length;
  if (size > left) return f;  // Torn
  const std::size_t covered = 6 + length;
  if (GetLe32(p + covered) != JournalCrc(bytes.subspan(offset, covered))) {
    f.State = JournalFrame::Status::BadChecksum;
    return f;
  }
  // Filled in before the type is judged, so that the reader can name an unknown type in its
  // message.
  f.Type = GetLe16(p + 4);
  if (!KnownType(f.Type)) {
    f.State = JournalFrame::Status::UnknownType;
    return f;
  }
  f.State = JournalFrame::Status::Ok;
  // A view into `bytes`, not a copy: it is valid only while they are.
  f.Payload = bytes.subspan(offset + 6, length);
  f.Size = size;
  return f;
}
