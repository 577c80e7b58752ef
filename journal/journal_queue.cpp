// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "journal/journal_queue.h"

#include <algorithm>
#include <cstring>

// Passes bytes in order from one producer thread to one consumer thread. Push copies into the ring
// and advances Tail; bytes that do not fit go to the overflow and set Spilling, which keeps later
// pushes out of the ring. TakeAll drains the ring, advances Head, then takes the overflow and
// clears the flag. The ring has at least one byte, so the modulo by its size is defined.
TJournalQueue::TJournalQueue(std::size_t ringBytes) : Ring(std::max<std::size_t>(ringBytes, 1)) {}

bool TJournalQueue::Push(std::span<const std::uint8_t> bytes) {
  const std::uint64_t size = Ring.size();
  if (!Spilling.load(std::memory_order_acquire)) {
    const std::uint64_t tail = Tail.load(std::memory_order_relaxed);
    const std::uint64_t head = Head.load(std::memory_order_acquire);
    // The counts only grow, so their difference is the fill: with size 100, tail 250 and head 180,
    // 70 bytes are used and a piece of 31 spills.
    if (size - (tail - head) >= bytes.size()) {
      const std::size_t at = static_cast<std::size_t>(tail % size);
      const std::size_t first = std::min<std::size_t>(bytes.size(), Ring.size() - at);
      if (first) std::memcpy(Ring.data() + at, bytes.data(), first);
      if (bytes.size() > first)
        std::memcpy(Ring.data(), bytes.data() + first, bytes.size() - first);
      Tail.store(tail + bytes.size(), std::memory_order_seq_cst);
      return false;
    }
  }
  {
    std::lock_guard<std::mutex> lock(OverflowMutex);
    Overflow.insert(Overflow.end(), bytes.begin(), bytes.end());
    // Published after the ring stores above in program order: a consumer that sees the
    // spill also sees every byte put into the ring before it.
    Spilling.store(true, std::memory_order_seq_cst);
  }
  Spilled.fetch_add(1, std::memory_order_relaxed);
  return true;
}

void TJournalQueue::TakeRing(std::vector<std::uint8_t>& out) {
  const std::uint64_t size = Ring.size();
  const std::uint64_t head = Head.load(std::memory_order_relaxed);
  const std::uint64_t tail = Tail.load(std::memory_order_acquire);
  const std::size_t n = static_cast<std::size_t>(tail - head);
  if (n == 0) return;
  const std::size_t at = static_cast<std::size_t>(head % size);
  const std::size_t first = std::min<std::size_t>(n, Ring.size() - at);
  out.insert(out.end(), Ring.begin() + static_cast<std::ptrdiff_t>(at),
             Ring.begin() + static_cast<std::ptrdiff_t>(at + first));
  out.insert(out.end(), Ring.begin(), Ring.begin() + static_cast<std::ptrdiff_t>(n - first));
  // Released only after the copy, so the producer cannot overwrite bytes still being read.
  Head.store(tail, std::memory_order_release);
}

void TJournalQueue::TakeAll(std::vector<std::uint8_t>& out) {
  TakeRing(out);
  if (!Spilling.load(std::memory_order_acquire)) return;
  // The producer puts nothing into the ring while spilling, so this empties it for good.
  TakeRing(out);
  {
    std::lock_guard<std::mutex> lock(OverflowMutex);
    std::swap(Overflow, Spare);
    // Cleared under the mutex; otherwise a Push in between could set the flag, have it wiped here,
    // and leave its bytes unnoticed in the overflow.
    Spilling.store(false, std::memory_order_release);
  }
  out.insert(out.end(), Spare.begin(), Spare.end());
  Spare.clear();
}

bool TJournalQueue::HasWork() const {
  return Spilling.load(std::memory_order_seq_cst) ||
         Tail.load(std::memory_order_seq_cst) != Head.load(std::memory_order_relaxed);
}
