// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Kestrom developers
#include "remote/remote_snapshot.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Checks the JSON texts made from a RemoteSnapshot for the HTTP API and for the live page. The
// tests pass Sample to the builder functions and read the result back through Parse, so they
// compare values and do not depend on key order or spacing.
RemoteSnapshot Sample() {
  RemoteSnapshot s;
  s.Generation = 3;
  s.Status.RunState = "recording";
  s.Status.Fields = {"Measuring", "12.5 s", "1.234 nF", "26", "\xc2\xb5 slope"};
  s.Status.FileName = "bilayer.frm";
  // The literal is split before the F because F is a hex digit: joined, it would be read as part
  // of the escape for the byte b5.
  s.Status.Membrane =
      "0.45 \xc2\xb5"
      "F/cm\xc2\xb2, 4.1 nm over the aperture";
  s.Status.TimeMin = 0;
  s.Status.TimeMax = 60;
  s.Status.CapacitanceMin = 100;
  s.Status.CapacitanceMax = 2000;
  s.Points = {{0.5, 120.25}, {1.0, 130.5}, {1.5, 140.75}};
  // The quotes inside the text show that the builder escapes them; otherwise Parse would report an
  // error.
  s.Marks = {{1.0, 1, "remote: stirred \"well\""}};
  return s;
}

// Invalid JSON is reported together with its text, but the test goes on with an empty object.
QJsonObject Parse(const QByteArray& json) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << json.constData();
  return doc.object();
}

}  // namespace

TEST(RemoteJson, StatusCarriesStateFieldsFileAxesAndCounts) {
  const QJsonObject o = Parse(StatusJson(Sample(), true));
  EXPECT_EQ(o["state"].toString(), "recording");
  EXPECT_EQ(o["file"].toString(), "bilayer.frm");
  EXPECT_EQ(o["membrane"].toString(), QString::fromUtf8("0.45 \xc2\xb5"
                                                        "F/cm\xc2\xb2, 4.1 nm over the aperture"));
  EXPECT_EQ(o["fields"].toArray().size(), 5);
  EXPECT_EQ(o["fields"].toArray()[4].toString(), QString::fromUtf8("\xc2\xb5 slope"));
  EXPECT_EQ(o["time_axis"].toArray()[1].toDouble(), 60);
  EXPECT_EQ(o["capacitance_axis"].toArray()[0].toDouble(), 100);
  EXPECT_EQ(o["points"].toInt(), 3);
  EXPECT_EQ(o["marks"].toInt(), 1);
  EXPECT_EQ(o["generation"].toInt(), 3);
  EXPECT_TRUE(o["control"].toBool());
}

TEST(RemoteJson, PointsFromAnIndex) {
  struct Case {
    std::size_t From;
    int Count;
    int ReportedFrom;
  };
  // An index at or past the end gives no points and is reported as the point count, so 99 comes
  // back as 3.
  for (const Case c : {Case{0, 3, 0}, Case{2, 1, 2}, Case{3, 0, 3}, Case{99, 0, 3}}) {
    const QJsonObject o = Parse(PointsJson(Sample(), c.From));
    EXPECT_EQ(o["points"].toArray().size(), c.Count) << c.From;
    EXPECT_EQ(o["from"].toInt(), c.ReportedFrom) << c.From;
  }
  const QJsonArray last = Parse(PointsJson(Sample(), 2))["points"].toArray()[0].toArray();
  EXPECT_EQ(last[0].toDouble(), 1.5);
  EXPECT_EQ(last[1].toDouble(), 140.75);
}

TEST(RemoteJson, MarksAndLiveMessages) {
  const QJsonArray marks = Parse(MarksJson(Sample()))["marks"].toArray();
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(marks[0].toObject()["text"].toString(), "remote: stirred \"well\"");
  EXPECT_EQ(marks[0].toObject()["point"].toInt(), 1);

  const QJsonObject snapshot = Parse(LiveSnapshotMessage(Sample(), false));
  EXPECT_EQ(snapshot["type"].toString(), "snapshot");
  EXPECT_EQ(snapshot["points"].toArray().size(), 3);
  // The flag follows the second argument and not the snapshot: the same Sample gave true in the
  // status test.
  EXPECT_FALSE(snapshot["status"].toObject()["control"].toBool());
  EXPECT_EQ(Parse(LivePointsMessage(Sample(), 2))["points"].toArray().size(), 1);
  EXPECT_EQ(Parse(LiveMarksMessage(Sample()))["type"].toString(), "marks");
  EXPECT_EQ(Parse(LiveStatusMessage(Sample(), true))["type"].toString(), "status");
}
