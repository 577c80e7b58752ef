// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "files/file_identity.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <limits>

FileIdentity IdentityOf(std::span<const std::uint8_t> bytes) {
  // This call yields the start value, so empty input gives size 0 and check sum 0.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  // zlib takes 32-bit lengths.
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n =
        std::min<std::size_t>(bytes.size() - done, std::numeric_limits<uInt>::max());
    // Passing the running value back in makes the result the same as one pass over all the bytes.
    crc = ::crc32(crc, bytes.data() + done, static_cast<uInt>(n));
    done += n;
  }
  return FileIdentity{bytes.size(), static_cast<std::uint32_t>(crc)};
}
