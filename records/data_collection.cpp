// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "records/data_collection.h"

#include <algorithm>
#include <cstring>

// Keeps the points in a vector bounded by a limit, with lazily decoded doubles beside it.
// Appending touches only the stored points; the next read of times or capacitances decodes those
// added since. Both decoded vectors grow together, so the length of one tells how far decoding has
// come.
DataCollection::DataCollection(int limit, int delta)
    : LimitValue(std::clamp(limit, 0, MaxCollectionSize)), DeltaValue(std::max(delta, 0)) {
  Points.reserve(static_cast<std::size_t>(LimitValue));
}

bool DataCollection::IsFull() const {
  if (Count() < LimitValue) return false;
  return DeltaValue == 0 || LimitValue >= MaxCollectionSize;
}

bool DataCollection::AddBeyondLimit(const TDataPoint& point) {
  if (IsFull()) return false;
  // With a limit of 16100 and a step of 500 the new limit is 16380, not 16600.
  LimitValue = std::min(LimitValue + DeltaValue, MaxCollectionSize);
  Points.reserve(static_cast<std::size_t>(LimitValue));
  Points.push_back(point);
  return true;
}

bool DataCollection::AddStored(const std::uint8_t* first, std::size_t stride, int n) {
  if (n <= 0) return n == 0;
  // Unlike Add, this never grows the limit. Subtracting keeps a huge n from overflowing the sum.
  if (n > LimitValue - Count()) return false;
  static_assert(sizeof(TDataPoint) == 12);  // time and capacitance side by side, as stored
  const std::size_t old = Points.size();
  Points.resize(old + static_cast<std::size_t>(n));
  TDataPoint* to = Points.data() + old;
  for (int i = 0; i < n; ++i, first += stride) std::memcpy(to + i, first, sizeof(TDataPoint));
  return true;
}

void DataCollection::Clear() {
  Points.clear();
  // DecodeAdded compares only lengths, so values left here would pass for those of new points.
  DecodedTimes.clear();
  DecodedCapacitances.clear();
}

void DataCollection::SetCapacitance(int index, const Real6& capacitance) {
  const std::size_t i = static_cast<std::size_t>(index);
  Points[i].Capacitance = capacitance;
  // DecodeAdded skips values already decoded, so such a one is replaced here; others are decoded
  // later.
  if (i < DecodedCapacitances.size()) DecodedCapacitances[i] = capacitance.Get();
}

void DataCollection::DecodeAdded() const {
  const std::size_t decoded = DecodedTimes.size();
  if (decoded == Points.size()) return;
  DecodedTimes.reserve(Points.capacity());
  DecodedCapacitances.reserve(Points.capacity());
  DecodedTimes.resize(Points.size());
  DecodedCapacitances.resize(Points.size());
  for (std::size_t i = decoded; i < Points.size(); ++i) {
    DecodedTimes[i] = Points[i].Time.Get();
    DecodedCapacitances[i] = Points[i].Capacitance.Get();
  }
}

std::span<const double> DataCollection::Times() const {
  DecodeAdded();
  return DecodedTimes;
}

std::span<const double> DataCollection::Capacitances() const {
  DecodeAdded();
  return DecodedCapacitances;
}
