// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Helpers of the journal tests: a private temporary directory, journals built byte by byte
// with zlib's crc32 (not through the code under test), sinks that keep the bytes in memory,
// block until released or fail on command, and the waits and options of writers on the
// disk.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "journal/journal_sink.h"
#include "journal/journal_writer.h"
#include "records/data_collection.h"
#include "records/method_record.h"
#include "records/record_bytes.h"

namespace journaltest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A fresh directory, removed with everything in it when the test ends.
class TTempDir {
 public:
  TTempDir() {
    std::string pattern = (fs::temp_directory_path() / "kestrom-journal-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    Path = pattern;
  }
  ~TTempDir() {
    std::error_code ec;
    fs::remove_all(Path, ec);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  fs::path operator/(const std::string& name) const { return Path / name; }

  // The names in the directory, sorted (hidden ones included).
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Path, ec)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Path;
};

inline Bytes ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const fs::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

inline void Le16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Le32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void Le64(Bytes& b, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
  return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), p, static_cast<uInt>(n)));
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// The 64-byte header as the format states it.
inline Bytes HeaderBytes(std::int32_t limit = 16100, std::int32_t delta = 0,
                         std::int64_t created = 1700000000, const std::string& version = "0.1.0",
                         unsigned formatVersion = 1) {
  Bytes b = {'K', 'E', 'S', 'T', 'R', 'O', 'M', 'J'};
  Le16(b, formatVersion);
  Le16(b, 64);
  Le32(b, static_cast<std::uint32_t>(limit));
  Le32(b, static_cast<std::uint32_t>(delta));
  Le64(b, static_cast<std::uint64_t>(created));
  Bytes text(32, 0);
  std::memcpy(text.data(), version.data(), std::min<std::size_t>(version.size(), 31));
  Append(b, text);
  Le32(b, Crc(b.data(), b.size()));
  return b;
}

// One record: length, type, payload, CRC-32 of the three.
inline Bytes RecordBytesOf(unsigned type, const Bytes& payload) {
  Bytes b;
  Le32(b, static_cast<std::uint32_t>(payload.size()));
  Le16(b, type);
  Append(b, payload);
  Le32(b, Crc(b.data(), b.size()));
  return b;
}

inline Bytes Real6Bytes(double v) {
  const Real6 r = WriteReal6(v);
  return Bytes(r.Bytes, r.Bytes + 6);
}

inline Bytes MethodPayloadOf(const MethodRecord& m) {
  const auto image = RecordBytes(m);
  return Bytes(image.begin(), image.end());
}
inline Bytes MethodRec(const MethodRecord& m) { return RecordBytesOf(1, MethodPayloadOf(m)); }
inline Bytes PointRec(std::uint32_t index, double time, double cap) {
  Bytes p;
  Le32(p, index);
  Append(p, Real6Bytes(time));
  Append(p, Real6Bytes(cap));
  return RecordBytesOf(2, p);
}
inline Bytes CorrectionRec(std::uint32_t index, double cap) {
  Bytes p;
  Le32(p, index);
  Append(p, Real6Bytes(cap));
  return RecordBytesOf(3, p);
}
inline Bytes SavedRec(std::uint32_t points, const std::string& path) {
  Bytes p;
  Le32(p, points);
  Le16(p, static_cast<unsigned>(path.size()));
  p.insert(p.end(), path.begin(), path.end());
  return RecordBytesOf(4, p);
}
inline Bytes EventRec(double time, std::uint32_t index, const std::string& text) {
  Bytes p = Real6Bytes(time);
  Le32(p, index);
  Bytes field(64, 0);
  std::memcpy(field.data(), text.data(), std::min<std::size_t>(text.size(), 64));
  Append(p, field);
  return RecordBytesOf(5, p);
}

inline MethodRecord TestMethod(const std::string& name = "Bilayer 7") {
  MethodRecord m = DefaultMethodRecord();
  m.DateText.Set("12.03.2024");
  m.TimeText.Set("09:41:07");
  m.NameText.Set(name);
  return m;
}

// A writer on the disk that does not look at the free space.
inline JournalWriterOptions NoSpaceCheck() {
  JournalWriterOptions o;
  o.Space = nullptr;
  return o;
}

// Waits (without a time limit of its own: the test's timeout guards it) until the writer has
// written everything handed over so far.
inline void WaitWritten(TJournalWriter& writer) {
  while (writer.Stats().WrittenBytes < writer.Stats().HandedBytes) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The permission bits of `p` itself (a link is not followed); 0 when it is not there.
inline mode_t ModeOf(const fs::path& p) {
  struct stat info {};
  if (lstat(p.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// What a scripted sink was told and what it does. Shared between the test and the sink
// that the writer owns; every member is guarded by M.
struct TSinkScript {
  std::mutex M;
  std::condition_variable Changed;
  Bytes Written;           // the journal as appended
  std::size_t Synced = 0;  // bytes of Written at the latest successful Sync
  Bytes Header;            // what Open got
  int Opens = 0, Appends = 0, Syncs = 0;
  bool Closed = false, Removed = false;

  bool Gate = false;      // while set, Append waits (a writer that cannot keep up)
  bool InAppend = false;  // an Append is waiting at the gate
  int FailOpens = 0;      // the next so many calls fail; -1: every call
  int FailAppends = 0;
  int FailSyncs = 0;
  std::string Reason = "No space left on device";
  std::optional<fs::path> Dir;

  // Waits until an Append is held at the gate.
  void WaitInAppend() {
    std::unique_lock<std::mutex> lock(M);
    Changed.wait(lock, [&] { return InAppend; });
  }
  // Lets the held Append and every later one through.
  void ReleaseGate() {
    std::lock_guard<std::mutex> lock(M);
    Gate = false;
    Changed.notify_all();
  }
  // Waits until the sink has received at least `bytes` bytes.
  void WaitWritten(std::size_t bytes) {
    std::unique_lock<std::mutex> lock(M);
    Changed.wait(lock, [&] { return Written.size() >= bytes; });
  }
};

class TScriptedSink : public TJournalSink {
 public:
  explicit TScriptedSink(std::shared_ptr<TSinkScript> script) : S(std::move(script)) {}

  std::string Open(std::span<const std::uint8_t> header) override {
    std::lock_guard<std::mutex> lock(S->M);
    ++S->Opens;
    if (Fails(S->FailOpens)) return S->Reason;
    S->Header.assign(header.begin(), header.end());
    S->Written.insert(S->Written.end(), header.begin(), header.end());
    S->Changed.notify_all();
    return {};
  }
  std::string Append(std::span<const std::uint8_t> bytes) override {
    std::unique_lock<std::mutex> lock(S->M);
    ++S->Appends;
    S->InAppend = true;
    S->Changed.notify_all();
    S->Changed.wait(lock, [&] { return !S->Gate; });
    S->InAppend = false;
    if (Fails(S->FailAppends)) return S->Reason;
    S->Written.insert(S->Written.end(), bytes.begin(), bytes.end());
    S->Changed.notify_all();
    return {};
  }
  std::string Sync() override {
    std::lock_guard<std::mutex> lock(S->M);
    ++S->Syncs;
    if (Fails(S->FailSyncs)) return S->Reason;
    S->Synced = S->Written.size();
    return {};
  }
  void Close() override {
    std::lock_guard<std::mutex> lock(S->M);
    S->Closed = true;
  }
  std::string Remove() override {
    std::lock_guard<std::mutex> lock(S->M);
    S->Removed = true;
    return {};
  }
  std::optional<fs::path> Directory() const override {
    std::lock_guard<std::mutex> lock(S->M);
    return S->Dir;
  }

 private:
  static bool Fails(int& count) {
    if (count < 0) return true;
    if (count == 0) return false;
    --count;
    return true;
  }
  std::shared_ptr<TSinkScript> S;
};

}  // namespace journaltest
