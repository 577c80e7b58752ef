// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/remote_snapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

// Turns a RemoteSnapshot into compact JSON bytes for the HTTP replies and the live messages. The
// local helpers each build one part (status object, point array, mark array); the public functions
// wrap those parts in an object and serialise it through Compact. Replies and live messages share
// the helpers, so a part has the same shape in both, and the live ones add a "type" key. No state
// is kept between calls.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QJsonObject StatusObject(const RemoteSnapshot& snapshot, bool controlAllowed) {
  const RemoteStatus& s = snapshot.Status;
  QJsonArray fields;
  for (const std::string& field : s.Fields) fields.append(Text(field));
  // "points" and "marks" are counts here, not the arrays. The generation is cast because
  // QJsonValue has no unsigned 64-bit integer constructor.
  return QJsonObject{
      {"state", Text(s.RunState)},
      {"fields", fields},
      {"file", Text(s.FileName)},
      {"membrane", Text(s.Membrane)},
      {"time_axis", QJsonArray{s.TimeMin, s.TimeMax}},
      {"capacitance_axis", QJsonArray{s.CapacitanceMin, s.CapacitanceMax}},
      {"points", static_cast<qint64>(snapshot.Points.size())},
      {"marks", static_cast<qint64>(snapshot.Marks.size())},
      {"generation", static_cast<qint64>(snapshot.Generation)},
      {"control", controlAllowed},
  };
}

// Each point becomes a [time, capacitance] pair. With 5 points, `from` 3 gives indices 3 and 4;
// `from` 5 or more skips the loop and gives an empty array.
QJsonArray PointArray(const RemoteSnapshot& snapshot, std::size_t from) {
  QJsonArray points;
  for (std::size_t i = from; i < snapshot.Points.size(); ++i) {
    points.append(QJsonArray{snapshot.Points[i].Time, snapshot.Points[i].Capacitance});
  }
  return points;
}

QJsonArray MarkArray(const RemoteSnapshot& snapshot) {
  QJsonArray marks;
  for (const RemoteMark& mark : snapshot.Marks) {
    marks.append(
        QJsonObject{{"time", mark.Time}, {"point", mark.PointIndex}, {"text", Text(mark.Text)}});
  }
  return marks;
}

QByteArray Compact(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Clamped like the loop in PointArray, so that the reported start plus the length of the array
// equals the number of points: with 5 points, `from` 9 is reported as 5 beside an empty array.
qint64 From(const RemoteSnapshot& snapshot, std::size_t from) {
  return static_cast<qint64>(std::min(from, snapshot.Points.size()));
}

}  // namespace

QByteArray StatusJson(const RemoteSnapshot& snapshot, bool controlAllowed) {
  return Compact(StatusObject(snapshot, controlAllowed));
}

QByteArray PointsJson(const RemoteSnapshot& snapshot, std::size_t from) {
  return Compact(QJsonObject{{"generation", static_cast<qint64>(snapshot.Generation)},
                             {"from", From(snapshot, from)},
                             {"points", PointArray(snapshot, from)}});
}

QByteArray MarksJson(const RemoteSnapshot& snapshot) {
  return Compact(QJsonObject{{"marks", MarkArray(snapshot)}});
}

QByteArray LiveSnapshotMessage(const RemoteSnapshot& snapshot, bool controlAllowed) {
  // The points start at index 0, so no "from" is sent; the generation travels inside the status
  // object.
  return Compact(QJsonObject{{"type", "snapshot"},
                             {"status", StatusObject(snapshot, controlAllowed)},
                             {"points", PointArray(snapshot, 0)},
                             {"marks", MarkArray(snapshot)}});
}

QByteArray LivePointsMessage(const RemoteSnapshot& snapshot, std::size_t from) {
  return Compact(QJsonObject{{"type", "points"},
                             {"generation", static_cast<qint64>(snapshot.Generation)},
                             {"from", From(snapshot, from)},
                             {"points", PointArray(snapshot, from)}});
}

QByteArray LiveMarksMessage(const RemoteSnapshot& snapshot) {
  return Compact(QJsonObject{{"type", "marks"}, {"marks", MarkArray(snapshot)}});
}

QByteArray LiveStatusMessage(const RemoteSnapshot& snapshot, bool controlAllowed) {
  return Compact(
      QJsonObject{{"type", "status"}, {"status", StatusObject(snapshot, controlAllowed)}});
}
