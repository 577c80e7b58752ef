// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The single record of the settings file: ten stored methods with their names, the
// method count and index, and the stored options. 7781 bytes.

#include <cstddef>
#include <cstdint>

#include "records/method_record.h"
#include "records/options_record.h"

inline constexpr int MaxMethods = 10;

struct ConfigRecord {
  MethodRecord StoredMethods[MaxMethods];
  AxisText MethodNames[MaxMethods];  // 21-byte texts, at most 20 characters
  std::uint8_t MethodCount = 0;      // highest slot in use, 0..9
  std::uint8_t MethodIndex = 0;      // slot of the current method, 0..MethodCount
  OptionsRecord StoredOptions;
};
static_assert(sizeof(ConfigRecord) == 7781);
static_assert(offsetof(ConfigRecord, MethodNames) == 7320);
static_assert(offsetof(ConfigRecord, MethodCount) == 7530);
static_assert(offsetof(ConfigRecord, StoredOptions) == 7532);

// The record of a first start: every slot the default method, slot 0 named "Standard".
ConfigRecord DefaultConfigRecord();
