#include "records/data_collection.h"

#include <algorithm>

DataCollection::DataCollection(int limit, int delta)
    : LimitValue(std::clamp(limit, 0, MaxCollectionSize)), DeltaValue(std::max(delta, 0)) {
  Points.reserve(static_cast<std::size_t>(LimitValue));
}

bool DataCollection::IsFull() const {
  if (Count() < LimitValue) return false;
  return DeltaValue == 0 || LimitValue >= MaxCollectionSize;
}

bool DataCollection::Add(const TDataPoint& point) {
  if (Count() >= LimitValue) {
    if (IsFull()) return false;
    LimitValue = std::min(LimitValue + DeltaValue, MaxCollectionSize);
    Points.reserve(static_cast<std::size_t>(LimitValue));
  }
  Points.push_back(point);
  return true;
}

void DataCollection::Clear() {
  Points.clear();
  DecodedTimes.clear();
  DecodedCapacitances.clear();
}

void DataCollection::SetCapacitance(int index, const Real6& capacitance) {
  const std::size_t i = static_cast<std::size_t>(index);
  Points[i].Capacitance = capacitance;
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
