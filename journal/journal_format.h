// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The byte layout of a recording journal: a fixed header, then records appended one after
// the other, each framed by its payload length, its type and a CRC-32 over both and the
// payload. All integers are little-endian, all reals Real6 as stored. journal/README.md
// shows the layout with offsets.
//
// These functions only build and check bytes: no disk, no threads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/real6.h"
#include "records/text_field.h"

inline constexpr std::array<std::uint8_t, 8> JournalMagic = {'K', 'E', 'S', 'T',
                                                             'R', 'O', 'M', 'J'};
inline constexpr std::uint16_t JournalFormatVersion = 1;
inline constexpr std::size_t JournalHeaderSize = 64;
inline constexpr std::size_t JournalProgramVersionSize = 32;  // NUL-padded text

// A record: 4 bytes payload length, 2 bytes type, the payload, 4 bytes CRC-32.
inline constexpr std::size_t JournalFrameSize = 10;
inline constexpr std::size_t JournalMaxPayload = 8192;

enum class JournalRecordType : std::uint16_t {
  Method = 1,      // the whole MethodRecord: first record, and again after every change
  Point = 2,       // a stored point: index, Time, Capacitance
  Correction = 3,  // a point's capacitance changed by hand: index, new Capacitance
  Saved = 4,       // the experiment was saved to a file with its first N points
  EventMark = 5,   // a note at a time and point index
};

inline constexpr std::size_t JournalMethodPayload = sizeof(MethodRecord);  // 732
inline constexpr std::size_t JournalPointPayload = 16;
inline constexpr std::size_t JournalCorrectionPayload = 10;
inline constexpr std::size_t JournalSavedFixedPayload = 6;  // points, path length
inline constexpr std::size_t JournalMaxSavedPath = 4096;
inline constexpr std::size_t JournalEventTextSize = 64;  // at most 63 characters
inline constexpr std::size_t JournalEventMarkPayload = 6 + 4 + JournalEventTextSize;

inline constexpr std::size_t JournalPointRecordSize = JournalFrameSize + JournalPointPayload;

using JournalEventText = TextField<JournalEventTextSize>;

// What the header says.
struct JournalHeader {
  std::uint16_t FormatVersion = JournalFormatVersion;
  std::int32_t Limit = DataCollection::ProgramLimit;  // the experiment collection's capacity
  std::int32_t Delta = 0;                             // and its growth step
  std::int64_t CreatedUnixTime = 0;                   // seconds since 1970-01-01 UTC
  std::string ProgramVersion;                         // at most 31 characters are kept
};

// The version text of this program, as it goes into a header.
std::string JournalProgramVersion();

std::array<std::uint8_t, JournalHeaderSize> EncodeJournalHeader(const JournalHeader& header);

// The header of `bytes`, or the reason why they do not start with one this program reads.
struct JournalHeaderCheck {
  std::optional<JournalHeader> Header;
  std::string Problem;
};
JournalHeaderCheck DecodeJournalHeader(std::span<const std::uint8_t> bytes);

// zlib's CRC-32 of `bytes`.
std::uint32_t JournalCrc(std::span<const std::uint8_t> bytes);

// Writes one record of `type` with `payload` (at most JournalMaxPayload bytes) to `out`,
// which has room for JournalFrameSize + payload.size() bytes; returns the record's size.
std::size_t FrameJournalRecord(JournalRecordType type, std::span<const std::uint8_t> payload,
                               std::uint8_t* out);
// The same, appended to a vector.
void AppendJournalRecord(std::vector<std::uint8_t>& out, JournalRecordType type,
                         std::span<const std::uint8_t> payload);

// Payloads of the record types.
std::array<std::uint8_t, JournalMethodPayload> MethodPayload(const MethodRecord& method);
std::array<std::uint8_t, JournalPointPayload> PointPayload(std::uint32_t index,
                                                           const TDataPoint& point);
std::array<std::uint8_t, JournalCorrectionPayload> CorrectionPayload(std::uint32_t index,
                                                                     const Real6& capacitance);
// The path's bytes are cut to JournalMaxSavedPath.
std::vector<std::uint8_t> SavedPayload(const std::filesystem::path& file, std::uint32_t points);
// The text is cut to 63 characters.
std::array<std::uint8_t, JournalEventMarkPayload> EventMarkPayload(const Real6& time,
                                                                   std::uint32_t pointIndex,
                                                                   std::string_view text);

// One record frame read from outside bytes. Nothing in it is trusted before it is checked.
struct JournalFrame {
  enum class Status {
    Ok,
    Torn,         // the bytes end inside the record
    BadLength,    // the payload length is above JournalMaxPayload
    BadChecksum,  // the CRC does not match
    UnknownType,  // a sound frame of a type this program does not know
  };
  Status State = Status::Torn;
  std::uint16_t Type = 0;
  std::span<const std::uint8_t> Payload;  // valid when Ok
  std::size_t Size = 0;                   // bytes of the whole record when Ok
};

// Reads the record frame that starts at `offset` of `bytes`.
JournalFrame ReadJournalFrame(std::span<const std::uint8_t> bytes, std::size_t offset);

// Little-endian helpers of the journal's payloads.
void PutLe16(std::uint8_t* p, std::uint16_t v);
void PutLe32(std::uint8_t* p, std::uint32_t v);
void PutLe64(std::uint8_t* p, std::uint64_t v);
std::uint16_t GetLe16(const std::uint8_t* p);
std::uint32_t GetLe32(const std::uint8_t* p);
std::uint64_t GetLe64(const std::uint8_t* p);
