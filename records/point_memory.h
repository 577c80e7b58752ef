// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// Memory for the large arrays of the point collections. A freed collection leaves its
// arrays in a small store, and the next collection of the program (a load, a new run)
// takes them from there: it then writes into pages the process has used before. Fresh
// pages from the system cost a page fault each on their first write, which made loading
// an experiment many times slower than reading its file.
//
// Thread-safe. Under AddressSanitizer nothing is kept, so that it still sees every use of
// freed memory.

#include <cstddef>

// At least bytes of memory, aligned for any point or double array.
void* TakePointMemory(std::size_t bytes);
// Memory from TakePointMemory(bytes), the same bytes.
void GivePointMemory(void* memory, std::size_t bytes) noexcept;

// The allocator of the collections' vectors.
template <class T>
struct TPointAllocator {
  using value_type = T;

  TPointAllocator() = default;
  template <class U>
  TPointAllocator(const TPointAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(TakePointMemory(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { GivePointMemory(p, n * sizeof(T)); }

  template <class U>
  friend bool operator==(const TPointAllocator&, const TPointAllocator<U>&) noexcept {
    return true;
  }
};
