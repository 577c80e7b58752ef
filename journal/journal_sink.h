// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Where a journal writer puts its bytes: the seam between the writer thread and the disk.
// The program uses TJournalFile; tests use sinks that keep the bytes in memory, block until
// released or fail on command.
//
// Threading: a sink is made on any thread and then handed to a TJournalWriter, which calls
// it on its writer thread only, in this order: Open once, then any number of Append and
// Sync, then Close or Remove once. Every call may block for as long as the disk takes.
// Failures are returned as a reason text ("" when the call succeeded) that the window shows
// after "The recording is not being journalled: ".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

class TJournalSink {
 public:
  virtual ~TJournalSink() = default;

  // Makes the journal ready for appending and writes `header` at its start (a journal that
  // is taken over gets an empty header: it has its own). May be called again after a
  // failure.
  virtual std::string Open(std::span<const std::uint8_t> header) = 0;
  // Appends all of `bytes`. On failure none of them counts as written: the next Append
  // starts where this one did, so a failed write never leaves a torn record in the middle.
  virtual std::string Append(std::span<const std::uint8_t> bytes) = 0;
  // Makes everything appended so far durable (fdatasync).
  virtual std::string Sync() = 0;
  // Ends the journal and leaves it behind for recovery.
  virtual void Close() = 0;
  // Ends the journal and deletes it.
  virtual std::string Remove() = 0;
  // The directory whose file system holds the journal, for the free-space check; nullopt
  // when there is none to check.
  virtual std::optional<std::filesystem::path> Directory() const = 0;
};
