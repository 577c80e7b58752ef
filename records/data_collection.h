// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// The recorded samples of the current experiment, in recording order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "records/point_memory.h"
#include "records/real6.h"

// One recorded sample: seconds since the start of the run (paused and stopped time left
// out) and the membrane capacitance in picofarads. Both are held as stored, in Real6.
struct TDataPoint {
  Real6 Time;
  Real6 Capacitance;

  TDataPoint() = default;
  TDataPoint(double time, double capacitance)
      : Time(WriteReal6(time)), Capacitance(WriteReal6(capacitance)) {}
  friend bool operator==(const TDataPoint&, const TDataPoint&) = default;
};
static_assert(sizeof(TDataPoint) == 12);

// An ordered collection of points with the capacity rules of the experiment file's
// collection object: a Limit, a growth step Delta (0: never grows) and at most
// MaxCollectionSize items. Points are stored by value. Single-threaded (the decoded values
// are filled in by const calls).
class DataCollection {
 public:
  using PointVector = std::vector<TDataPoint, TPointAllocator<TDataPoint>>;

  static constexpr int MaxCollectionSize = 16380;
  static constexpr int ProgramLimit = 16100;  // the collection the program creates

  explicit DataCollection(int limit = ProgramLimit, int delta = 0);

  int Count() const { return static_cast<int>(Points.size()); }
  int Limit() const { return LimitValue; }
  int Delta() const { return DeltaValue; }
  bool IsFull() const;  // no room for another point
  bool Empty() const { return Points.empty(); }

  // Appends at the end; grows the limit by Delta when needed. Returns false (nothing
  // stored) when the collection is full.
  bool Add(const TDataPoint& point) {
    if (Points.size() < static_cast<std::size_t>(LimitValue)) [[likely]] {
      Points.push_back(point);
      return true;
    }
    return AddBeyondLimit(point);
  }
  // Appends n points stored as in the files (the 6 bytes of the time, then the 6 of the
  // capacitance), each stride bytes after the one before, from first on. Returns false,
  // adding nothing, when they do not fit within Limit().
  bool AddStored(const std::uint8_t* first, std::size_t stride, int n);
  void Clear();

  const TDataPoint& At(int index) const { return Points[static_cast<std::size_t>(index)]; }
  // Replaces the capacitance of the point at index (within Count()).
  void SetCapacitance(int index, const Real6& capacitance);
  const PointVector& All() const { return Points; }

  // The times (seconds) and capacitances (picofarads) of all Count() points as doubles, for
  // code that reads every point often (each repaint draws them all). Decoded at the first
  // call after points were added, then kept; valid until the collection next changes.
  std::span<const double> Times() const;
  std::span<const double> Capacitances() const;

 private:
  // Add when the collection holds Limit() points: grows by Delta or refuses.
  bool AddBeyondLimit(const TDataPoint& point);
  // Brings the decoded values up to Count().
  void DecodeAdded() const;

  PointVector Points;
  mutable std::vector<double, TPointAllocator<double>> DecodedTimes;
  mutable std::vector<double, TPointAllocator<double>> DecodedCapacitances;
  int LimitValue;
  int DeltaValue;
};
