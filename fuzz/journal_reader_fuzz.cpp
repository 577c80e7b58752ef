// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The journal reader on arbitrary bytes. Whatever it accepts must be a sound leading part:
// read again on its own it gives the same experiment with nothing dropped, and what was
// dropped was really there.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "journal/journal_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const JournalContents c = ParseJournalBytes(bytes);
  if (!c.Result.Ok()) {
    if (c.Result.Reason.empty() || c.HasMethod || !c.Data.Empty() || c.Records != 0) std::abort();
    return 0;
  }
  if (c.SoundBytes < JournalHeaderSize || c.SoundBytes > size) std::abort();
  if ((c.DroppedRecords == 0) != (c.SoundBytes == size)) std::abort();
  if (c.DroppedRecords != 0 && c.DropReason.empty()) std::abort();
  if (c.Data.Count() > c.Data.Limit() || c.Data.Count() > DataCollection::MaxCollectionSize) {
    std::abort();
  }
  if (!c.HasMethod && (c.Records != 0 || !c.Data.Empty())) std::abort();
  for (const JournalSaveMark& s : c.Saves) {
    if (s.Points < 0 || s.Points > c.Data.Count()) std::abort();
  }
  for (const JournalEventMark& e : c.Events) {
    if (e.Text.size() > 63 || e.PointIndex > c.Data.Count()) std::abort();
  }
  const JournalContents again = ParseJournalBytes(bytes.first(c.SoundBytes));
  if (again.Records != c.Records || again.DroppedRecords != 0 || again.Data.All() != c.Data.All() ||
      again.Corrections != c.Corrections || again.Saves.size() != c.Saves.size() ||
      again.Events.size() != c.Events.size()) {
    std::abort();
  }
  return 0;
}
