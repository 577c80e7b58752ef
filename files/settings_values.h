// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The values a settings file may bring: those the program's own dialogs and commands accept.
// A file is written by other programs and damaged by disks too; a value outside its range
// would be used as it stands (a period of 0 s records a point every millisecond, a damping
// of 32767 % reads the converter for seconds per point), so the reader replaces it by its
// field's default and says which fields it replaced.
//
// Checked, in the methods in use (slots 0 to MethodCount) and in the stored options:
//   every text field (header, axis and method name texts, LastDirectory, the font's face
//   name) must hold its terminating NUL;
//   Period 0.05 to 100 s, Damping 0 to 100 %, Electrodes 2 to 4, AutoZeroPeriod at least
//   0.2 min (12000 ms), AxisPartition 2 to 255, FrameWidth and FrameHeight at least 1 cm.
// Everything else holds a meaning for any value it can take (flags, colours, the vessel
// capacitance and the margins, which the dialogs take as typed) and is left as stored. A
// stored real is never infinite or NaN: the 6-byte format has neither.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/config_record.h"

inline constexpr double MinPeriodSeconds = 0.05;
inline constexpr double MaxPeriodSeconds = 100.0;
inline constexpr int MaxDampingPercent = 100;
inline constexpr int MinElectrodes = 2;
inline constexpr int MaxElectrodes = 4;
inline constexpr std::int32_t MinAutoZeroPeriodMs = 12000;  // 0.2 minutes
inline constexpr int MinAxisPartition = 2;
inline constexpr int MaxAxisPartition = 255;
inline constexpr double MinFrameSizeCm = 1.0;

// The slot of a replaced field of the stored options.
inline constexpr int OptionsSlot = -1;

struct ReplacedField {
  int Slot = OptionsSlot;  // the method slot 0 to 9, or OptionsSlot
  std::string Field;       // its name: "Period", "DescriptionText 3", "MethodNames", ...
  std::size_t Offset = 0;  // where its bytes lie in the ConfigRecord
  std::size_t Size = 0;
  friend bool operator==(const ReplacedField&, const ReplacedField&) = default;
};

// Replaces each value out of range by its field's default (the bytes of that field in
// DefaultConfigRecord()); every other byte stays as it was. Returns the fields replaced,
// in the order of their bytes. MethodCount must not exceed 9.
std::vector<ReplacedField> ReplaceValuesOutOfRange(ConfigRecord& config);

// The same check for the method an experiment file brings: its Damping and Period, which
// would be used by the next Run or Continue, are replaced by the defaults of a new method
// when out of range. Its texts are kept as they are: every reader takes them bounded, and
// what the file says is the experiment's own record. Returns the names of the fields
// replaced ("Damping", "Period"), in the order of their bytes.
std::vector<std::string> ReplaceMethodValuesOutOfRange(MethodRecord& method);

// The fields replaced, for the user: each method as its menu entry shows it, then the
// options, for example "method 0 - Standard (Damping, Period); options (Electrodes)". At
// most 20 fields are named; the rest are counted ("... and 7 more").
std::string ReplacedFieldsText(const ConfigRecord& config,
                               const std::vector<ReplacedField>& fields);
