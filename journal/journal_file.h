// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The journal on the disk: the sink a TJournalWriter uses in the program.
//
// A new journal is created in its directory (made with mode 0700 when missing) under a
// hidden temporary name, locked (see journal_lock.h), given its header and then renamed to
// its real name (journal_directory.h), and the directory is flushed, so that the file
// survives a power cut. Appends go to the file at once with pwrite; Sync is fdatasync, and
// also notices a journal whose file was deleted meanwhile (its directory removed), which
// writes would otherwise fill unseen.
//
// Threading: made on any thread, then used only by the writer thread (TJournalSink).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "journal/journal_claim.h"
#include "journal/journal_sink.h"

class TJournalFile : public TJournalSink {
 public:
  // A new journal in `directory`. Nothing is touched before Open.
  explicit TJournalFile(std::filesystem::path directory);
  // Goes on with a journal held by `claim` (taken over from it): Open cuts it to its first
  // `soundBytes` bytes (what ParseJournalBytes found sound) and appends after them.
  TJournalFile(TJournalClaim&& claim, std::uint64_t soundBytes);
  ~TJournalFile() override;  // closes a journal still open, leaving it behind

  std::string Open(std::span<const std::uint8_t> header) override;
  std::string Append(std::span<const std::uint8_t> bytes) override;
  std::string Sync() override;
  void Close() override;
  std::string Remove() override;
  std::optional<std::filesystem::path> Directory() const override { return Dir; }

  // The journal's file; empty before a new journal is opened. Writer thread (or after the
  // writer has ended).
  const std::filesystem::path& File() const { return Path; }

 private:
  std::string Create(std::span<const std::uint8_t> header);
  std::string WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t at);

  std::filesystem::path Dir;
  std::filesystem::path Path;
  int Fd = -1;
  std::uint64_t Size = 0;  // bytes of whole records; appends go here
  bool Resuming = false;
};
