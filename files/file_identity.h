// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What tells one version of a file's contents from another: its size and the CRC-32 of its
// bytes. The event marks file names the experiment file it was saved with this way, so that
// marks beside an experiment they were not saved with are told apart from its own.

#include <cstdint>
#include <span>

struct FileIdentity {
  std::uint64_t Size = 0;   // bytes
  std::uint32_t Crc32 = 0;  // CRC-32 as zlib (and gzip, PNG) computes it

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the bytes of a whole file. Cheap: about a millisecond for the largest
// experiment file.
FileIdentity IdentityOf(std::span<const std::uint8_t> bytes);
