// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "records/point_memory.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KESTROM_KEEP_POINT_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTROM_KEEP_POINT_MEMORY 0
#endif
#endif
#ifndef KESTROM_KEEP_POINT_MEMORY
#define KESTROM_KEEP_POINT_MEMORY 1
#endif

namespace {

// Arrays from this size on are kept. Every kept block has the one size that holds the
// largest array (16380 points of 12 bytes), so any block serves any large request.
constexpr std::size_t SmallestKept = 64 * 1024;
constexpr std::size_t BlockBytes = 48 * 4096;
// Two collections' worth of arrays: the one being replaced and the one replacing it, each
// with its points and its two decoded arrays.
constexpr std::size_t KeptBlocks = 6;

bool Kept(std::size_t bytes) {
  return KESTROM_KEEP_POINT_MEMORY && bytes >= SmallestKept && bytes <= BlockBytes;
}

struct TStore {
  std::mutex Lock;
  std::array<void*, KeptBlocks> Blocks{};
  std::size_t Count = 0;
};

// Never destroyed: collections that are static objects may free their arrays at exit.
TStore& Store() {
  static TStore* const store = new TStore;
  return *store;
}

}  // namespace

void* TakePointMemory(std::size_t bytes) {
  if (!Kept(bytes)) return ::operator new(bytes);
  {
    TStore& store = Store();
    const std::lock_guard<std::mutex> hold(store.Lock);
    if (store.Count > 0) return store.Blocks[--store.Count];
  }
  return ::operator new(BlockBytes);
}

void GivePointMemory(void* memory, std::size_t bytes) noexcept {
  if (!memory) return;
  if (Kept(bytes)) {
    TStore& store = Store();
    const std::lock_guard<std::mutex> hold(store.Lock);
    if (store.Count < KeptBlocks) {
      store.Blocks[store.Count++] = memory;
      return;
    }
  }
  ::operator delete(memory);
}
