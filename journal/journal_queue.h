// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The hand-over of journal bytes from the one producer (the UI thread) to the one consumer
// (the journal's writer thread).
//
// The common path is a fixed ring of bytes with one producer and one consumer: the
// producer copies a record in and publishes it with one atomic store; it never takes a lock
// and never waits. When a record does not fit (the writer has fallen behind: a slow or
// stalled disk), the producer "spills": it appends the record, and every later one until
// the writer has caught up, to an overflow buffer in memory under a mutex. The writer holds
// that mutex only to swap the overflow buffer for an empty one, so the producer waits at
// most for a swap of two vectors, never for the disk. Nothing is ever dropped: the memory
// an experiment can need is bounded by the experiment itself (16380 points of 26 bytes,
// plus its corrections and marks).
//
// Order is kept: once spilling, the producer writes nothing to the ring, and the writer
// takes the overflow only after it has emptied the ring, clearing the spill state in the
// same step.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

class TJournalQueue {
 public:
  // ringBytes: the size of the ring (at least 1).
  explicit TJournalQueue(std::size_t ringBytes);
  TJournalQueue(const TJournalQueue&) = delete;
  TJournalQueue& operator=(const TJournalQueue&) = delete;

  // Producer only. Hands `bytes` over as one piece (they are never split between the ring
  // and the overflow). Returns true when they went to the overflow buffer.
  bool Push(std::span<const std::uint8_t> bytes);

  // Consumer only. Appends everything handed over so far to `out`, in hand-over order.
  void TakeAll(std::vector<std::uint8_t>& out);

  // True when something was handed over that TakeAll has not taken. Any thread; a
  // sequentially consistent read, so that a consumer about to sleep and a producer about to
  // wake it never both miss each other.
  bool HasWork() const;

  // Records that went to the overflow buffer so far (for tests and measurements).
  std::uint64_t SpilledPieces() const { return Spilled.load(std::memory_order_relaxed); }

 private:
  void TakeRing(std::vector<std::uint8_t>& out);

  std::vector<std::uint8_t> Ring;
  // Positions as byte counts since the start; the ring index is the count modulo its size.
  alignas(64) std::atomic<std::uint64_t> Head{0};  // taken by the consumer
  alignas(64) std::atomic<std::uint64_t> Tail{0};  // published by the producer
  alignas(64) std::atomic<bool> Spilling{false};
  std::atomic<std::uint64_t> Spilled{0};
  std::mutex OverflowMutex;
  std::vector<std::uint8_t> Overflow;  // guarded by OverflowMutex
  std::vector<std::uint8_t> Spare;     // consumer only: the swapped-out overflow buffer
};
