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
