// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Holding a journal left behind by a program that ended without saving, while this program
// reads it (for the question at start-up) and recovers or discards it. While one program
// holds it, no other program lists or takes it.
// Not thread-safe (the UI thread uses it at start-up); no call waits for another holder.

#include <filesystem>
#include <string>

#include "files/file_result.h"
#include "journal/journal_reader.h"

class TJournalClaim {
 public:
  // Tries to take `file`. Held() tells whether it was taken: not when another program holds
  // it or it cannot be opened (Problem() says why).
  explicit TJournalClaim(std::filesystem::path file);
  ~TJournalClaim();  // gives the journal up and leaves it in place ("Keep for later")
  TJournalClaim(TJournalClaim&& other) noexcept;
  TJournalClaim& operator=(TJournalClaim&& other) noexcept;
  TJournalClaim(const TJournalClaim&) = delete;
  TJournalClaim& operator=(const TJournalClaim&) = delete;

  bool Held() const { return Fd >= 0; }
  // Not held because another program holds it (it is live: not to be offered), or because
  // it is gone (deleted meanwhile). Any other failure is a journal that cannot be read.
  bool HeldElsewhere() const { return Busy; }
  bool Gone() const { return Missing; }
  const std::string& Problem() const { return LastProblem; }
  const std::filesystem::path& File() const { return Path; }

  // Reads the held journal (at most MaxJournalFileBytes). CannotRead when not held.
  JournalContents Read();
  // Deletes the held journal and gives the claim up. Blocks until the deletion is on the
  // disk (the directory is flushed), so that a power cut cannot bring it back.
  FileResult Discard();
  // Gives the claim up and leaves the journal in place.
  void Release();
  // Hands the open, locked descriptor over (to the writer that goes on with the journal);
  // the claim no longer holds it. -1 when not held.
  int TakeDescriptor();

 private:
  std::filesystem::path Path;
  int Fd = -1;
  bool Busy = false;
  bool Missing = false;
  std::string LastProblem;
};

// Flushes the directory entry changes of `directory` (after a create, rename or unlink).
// Returns "" or the reason.
std::string SyncJournalDirectory(const std::filesystem::path& directory);
