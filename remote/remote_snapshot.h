// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#pragma once
// What the remote view shows, as the window hands it to the server's thread: the points
// (seconds, picofarads), the event marks, and the status (the run state, the status row's
// texts, the file name, the axis limits). Copies, so that the server's thread never reads
// the window's experiment. The JSON of the API and of the live WebSocket is written here.

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RemotePoint {
  double Time = 0;         // seconds on the run's time base
  double Capacitance = 0;  // picofarads
  friend bool operator==(const RemotePoint&, const RemotePoint&) = default;
};

struct RemoteMark {
  double Time = 0;  // seconds
  int PointIndex = 0;
  std::string Text;  // UTF-8
  friend bool operator==(const RemoteMark&, const RemoteMark&) = default;
};

struct RemoteStatus {
  std::string RunState = "stopped";   // "recording", "paused" or "stopped"
  std::array<std::string, 5> Fields;  // the status row's texts, left to right, UTF-8
  std::string FileName;               // "" while untitled
  // The latest point's specific capacitance and thickness over the aperture, as the window's
  // strip shows them (UTF-8); "" while the aperture or the points are unknown.
  std::string Membrane;
  double TimeMin = 0, TimeMax = 100;                 // seconds
  double CapacitanceMin = 0, CapacitanceMax = 5000;  // picofarads
  friend bool operator==(const RemoteStatus&, const RemoteStatus&) = default;
};

// Everything the page needs when it opens. Generation counts the points replaced whole
// (a new run, New, Open): a point's index means something only within its generation.
struct RemoteSnapshot {
  std::uint64_t Generation = 0;
  RemoteStatus Status;
  std::vector<RemotePoint> Points;
  std::vector<RemoteMark> Marks;
};

// GET /api/status: the status, the number of points, the generation, whether control is
// allowed.
QByteArray StatusJson(const RemoteSnapshot& snapshot, bool controlAllowed);
// GET /api/points?from=N: the points from index `from` on (none when `from` is past them).
QByteArray PointsJson(const RemoteSnapshot& snapshot, std::size_t from);
// GET /api/marks.
QByteArray MarksJson(const RemoteSnapshot& snapshot);

// The messages of /api/live: "snapshot" (everything, first and after the points were
// replaced), "points" (new points from an index), "marks" (all marks), "status".
QByteArray LiveSnapshotMessage(const RemoteSnapshot& snapshot, bool controlAllowed);
QByteArray LivePointsMessage(const RemoteSnapshot& snapshot, std::size_t from);
QByteArray LiveMarksMessage(const RemoteSnapshot& snapshot);
QByteArray LiveStatusMessage(const RemoteSnapshot& snapshot, bool controlAllowed);
