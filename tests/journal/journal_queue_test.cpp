// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
// The hand-over queue between the UI thread and the writer thread: a full ring spills into
// memory and nothing is lost or reordered, whatever the consumer does meanwhile.

#include "journal/journal_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "journal_test_support.h"

namespace {

using journaltest::Bytes;

// A piece of `length` bytes that says which piece it is.
Bytes Piece(std::uint32_t serial, std::size_t length) {
  Bytes b(length);
  for (std::size_t i = 0; i < length; ++i) b[i] = static_cast<std::uint8_t>(serial * 31 + i);
  return b;
}

TEST(JournalQueueTest, AFullRingSpillsAndTheOrderIsKept) {
  TJournalQueue queue(64);
  Bytes expected;
  std::vector<bool> spilled;
  for (std::uint32_t i = 0; i < 10; ++i) {
    const Bytes p = Piece(i, 20);
    spilled.push_back(queue.Push(p));
    journaltest::Append(expected, p);
  }
  // Three pieces of 20 fit into 64 bytes; the fourth spills and so does every later one,
  // even those that would fit, until the consumer has caught up.
  EXPECT_EQ(spilled,
            (std::vector<bool>{false, false, false, true, true, true, true, true, true, true}));
  EXPECT_EQ(queue.SpilledPieces(), 7u);
  EXPECT_TRUE(queue.HasWork());
  Bytes out;
  queue.TakeAll(out);
  EXPECT_EQ(out, expected);
  EXPECT_FALSE(queue.HasWork());

  // Caught up: the ring takes pieces again, across its end.
  const Bytes a = Piece(20, 50), b = Piece(21, 30);
  EXPECT_FALSE(queue.Push(a));
  out.clear();
  queue.TakeAll(out);
  EXPECT_FALSE(queue.Push(b));
  queue.TakeAll(out);
  Bytes ab = a;
  journaltest::Append(ab, b);
  EXPECT_EQ(out, ab);

  const Bytes big = Piece(22, 100);  // larger than the ring: goes to the overflow whole
  EXPECT_TRUE(queue.Push(big));
  out.clear();
  queue.TakeAll(out);
  EXPECT_EQ(out, big);
}

TEST(JournalQueueTest, AProducerAndAConsumerAtOnceLoseNothing) {
  constexpr std::uint32_t Pieces = 100000;
  TJournalQueue queue(1024);
  Bytes expected;
  for (std::uint32_t i = 0; i < Pieces; ++i) journaltest::Append(expected, Piece(i, 1 + i % 300));
  std::atomic<bool> produced{false};
  std::thread producer([&] {
    for (std::uint32_t i = 0; i < Pieces; ++i) queue.Push(Piece(i, 1 + i % 300));
    produced.store(true);
  });
  Bytes out;
  out.reserve(expected.size());
  for (;;) {
    const bool last = produced.load();
    queue.TakeAll(out);
    if (last) break;
  }
  producer.join();
  queue.TakeAll(out);
  ASSERT_EQ(out.size(), expected.size());
  EXPECT_TRUE(out == expected);
}

}  // namespace
