// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The named parameter set of a measurement: header texts, the texts of the two axis
// ranges, damping and period. Its 732-byte layout is stored in the settings file and in
// every experiment file.

#include <cstddef>
#include <cstdint>

#include "records/le_int.h"
#include "records/real6.h"
#include "records/text_field.h"

using HeaderText = TextField<64>;
using AxisText = TextField<21>;  // at most 20 characters

// The two bound texts of one axis, minimum then maximum: the 42-byte form the axis
// parsers take.
struct AxisTexts {
  AxisText Min;
  AxisText Max;
};
static_assert(sizeof(AxisTexts) == 42);

struct MethodRecord {
  HeaderText DateText;
  HeaderText TimeText;
  HeaderText NameText;
  HeaderText OperatorText;
  HeaderText DescriptionText[6];
  AxisTexts TimeTexts;  // TimeMinText, TimeMaxText
  AxisTexts CapTexts;   // CapMinText, CapMaxText
  LeInt16 Damping;      // percent, 0..100
  Real6 Period;         // seconds

  AxisText& TimeMinText() { return TimeTexts.Min; }
  AxisText& TimeMaxText() { return TimeTexts.Max; }
  AxisText& CapMinText() { return CapTexts.Min; }
  AxisText& CapMaxText() { return CapTexts.Max; }
  const AxisText& TimeMinText() const { return TimeTexts.Min; }
  const AxisText& TimeMaxText() const { return TimeTexts.Max; }
  const AxisText& CapMinText() const { return CapTexts.Min; }
  const AxisText& CapMaxText() const { return CapTexts.Max; }

  // The ten header texts in their stored order (date, time, name, operator, six lines).
  HeaderText& Header(int i);
  const HeaderText& Header(int i) const { return const_cast<MethodRecord*>(this)->Header(i); }
};
static_assert(sizeof(MethodRecord) == 732);
static_assert(offsetof(MethodRecord, DescriptionText) == 256);
static_assert(offsetof(MethodRecord, TimeTexts) == 640);
static_assert(offsetof(MethodRecord, CapTexts) == 682);
static_assert(offsetof(MethodRecord, Damping) == 724);
static_assert(offsetof(MethodRecord, Period) == 726);

inline constexpr int HeaderTextCount = 10;

inline HeaderText& MethodRecord::Header(int i) {
  if (i < 4) {
    HeaderText* first[4] = {&DateText, &TimeText, &NameText, &OperatorText};
    return *first[i];
  }
  return DescriptionText[i - 4];
}

MethodRecord DefaultMethodRecord();
